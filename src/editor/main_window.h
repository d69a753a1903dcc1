#pragma once
// The main window "Morvi 0.84": the tool bar, the menus, the notebook with its
// five pages and the status bar. It composes the pages, owns the redraw delay,
// the preview window, the about box, the opener of the help page and the
// program's private temporary folder, runs the start-up and routes the
// commands of its menus and tool bar.
//
// The design (SealState), the dialogs and the random generator belong to the
// program and are given to the window; a page reaches them through the
// EditorContext the window hands it.
#include "editor/editor_context.h"
#include "editor/redraw_delay.h"
#include "editor/temp_folder.h"
#include "model/design_events.h"
#include "platform/write_signals.h"
#include "render/renderer.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace morvi {

class AboutBox;
class CentrePage;
class DesktopOpener;
class DesignFileCommands;
class FinishingPage;
class PreviewWindow;
class RingParamsPage;
class RingTextsPage;
class ShapePage;
class SheetGroup;

struct MainWindowOptions {
    int firstDelayMs = 600;  // redraw delay, first stage
    int secondDelayMs = 250; // redraw delay, second stage
    // The working folder: where "rusgerb.bmp" is looked for, and "documentation.htm"
    // before the program's own folder.
    QString workingFolder = QStringLiteral(".");
    // The program's folder, with the help page that comes with the program;
    // empty: the folder of the running program.
    QString programFolder;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // state: the start-up design as SealState() makes it. The start-up shows it
    // in the controls and keeps it as the new seal.
    MainWindow(SealState& state, Dialogs& dialogs, RandomGenerator& random,
               const MainWindowOptions& options = {});
    ~MainWindow() override;

    EditorContext& context() { return context_; }
    SealState& state() { return context_.state; }
    EditorState& editorState() { return editorState_; }
    // Announces a design replaced as a whole; the window answers with the
    // pages' refreshes, in one order (showReadDesign).
    DesignEvents& designEvents() { return designEvents_; }
    RedrawDelay& redrawDelay() { return redraw_; }
    const TempFolder& tempFolder() const { return tempFolder_; }
    PreviewWindow& previewWindow() { return *preview_; }
    AboutBox& aboutBox() { return *about_; }
    QTabWidget& notebook() { return *notebook_; }

    RingTextsPage& ringTextsPage() { return *ringTextsPage_; }
    RingParamsPage& ringParamsPage() { return *ringParamsPage_; }
    CentrePage& centrePage() { return *centrePage_; }
    FinishingPage& finishingPage() { return *finishingPage_; }
    // The group "Распечатка" on the finishing page: sheet, printing, the outputs.
    SheetGroup& sheetGroup() { return *sheetGroup_; }
    // Save, open and the new seal.
    DesignFileCommands& designFiles() { return *designFiles_; }

    // The outline-set test on which the preview toggle refuses.
    bool outlineSet() const;

  signals:
    // Commands of the menus and the tool bar that the pages' owners carry out.
    void newSealRequested();     // SpeedButton41, N5
    void openRequested();        // SpeedButton39, N3
    void saveRequested();        // SpeedButton36, N1
    void savePictureRequested(); // SpeedButton37, N2
    void printRequested();       // SpeedButton38
    void wordRequested();        // SpeedButton42

  protected:
    void closeEvent(QCloseEvent* event) override; // FormClose
    void changeEvent(QEvent* event) override;     // FormActivate, on activation
    // The first one brings the start-up's message, when there is one.
    void showEvent(QShowEvent* event) override;

  private:
    class WindowRenderHost : public RenderHost {
      public:
        explicit WindowRenderHost(MainWindow& window) : window_(window) {}
        bool previewVisible() const override;
        void showStatus(const QString& text) override;

      private:
        MainWindow& window_;
    };

    void buildMenus();
    void buildToolBar(QWidget* panel);
    void buildNotebook();
    void connectDesignRefresh();
    // The window's answers to designEvents_: before a read design's controls
    // are shown, and once its model rows are in place.
    void prepareForReadDesign();
    void showReadDesign();
    void startUp(); // the rest of FormCreate, once the pages exist
    void loadCoatOfArms();
    void writeNewSealFile();
    void centreOnScreen();

    void previewToggled();       // SpeedButton35Click
    void redrawExpired();        // the second stage of the delay: render if the preview is on
    void pageChanged(int index); // TabbedNotebook1Change
    void openHelp();             // N9Click

    // First of all, before the temporary folder writes its lock file: from
    // here on a write beyond the file-size limit or into a pipe nobody reads
    // fails, and is reported, instead of ending the program.
    [[no_unique_address]] WriteSignalsIgnored writeSignals_;
    MainWindowOptions options_;
    EditorState editorState_;
    DesignEvents designEvents_;
    StoredRenderValues renderValues_;
    TempFolder tempFolder_;
    bool startUpMessageDue_ = false; // no temporary folder: said once the window is up
    RedrawDelay redraw_;
    WindowRenderHost renderHost_;
    QStatusBar* statusBar_;
    EditorContext context_;

    QTabWidget* notebook_ = nullptr;
    RingTextsPage* ringTextsPage_ = nullptr;
    RingParamsPage* ringParamsPage_ = nullptr;
    CentrePage* centrePage_ = nullptr;
    ShapePage* shapePage_ = nullptr;
    FinishingPage* finishingPage_ = nullptr;
    SheetGroup* sheetGroup_ = nullptr;
    DesignFileCommands* designFiles_ = nullptr;
    QLabel* versionLabel_ = nullptr; // vers, hidden
    QToolButton* previewButton_ = nullptr;
    PreviewWindow* preview_ = nullptr;
    AboutBox* about_ = nullptr;
    DesktopOpener* helpOpener_ = nullptr; // shows the help page; a child of the window
};

} // namespace morvi
