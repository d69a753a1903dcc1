#include "editor/main_window.h"

#include "editor/about_box.h"
#include "editor/centre_page.h"
#include "editor/design_file_commands.h"
#include "editor/finishing_page.h"
#include "editor/help_page.h"
#include "editor/imprint_group.h"
#include "editor/preview_window.h"
#include "editor/ring_params_page.h"
#include "editor/ring_texts_page.h"
#include "editor/shape_page.h"
#include "editor/sheet_group.h"
#include "editor/window_placement.h"
#include "output/desktop_opener.h"
#include "platform/picture_loader.h"
#include "render/outline_set.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace morvi {

namespace {

const QString kVersion = QStringLiteral("0.84");

QStatusBar* makeStatusBar() {
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    return bar;
}

} // namespace

bool MainWindow::WindowRenderHost::previewVisible() const {
    return window_.preview_ != nullptr && window_.preview_->isVisible();
}

void MainWindow::WindowRenderHost::showStatus(const QString& text) {
    window_.context_.showStatus(text);
    // Progress comes from long work on this thread: painted now, or it would
    // only show once the work is over and the text already cleared. A repaint
    // hands no input to the window.
    if (!text.isEmpty()) window_.statusBar_->repaint();
}

MainWindow::MainWindow(SealState& state, Dialogs& dialogs, RandomGenerator& random,
                       const MainWindowOptions& options)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      options_(options), redraw_(options.firstDelayMs, options.secondDelayMs), renderHost_(*this),
      statusBar_(makeStatusBar()), context_{state,       editorState_, dialogs,
                                            random,      redraw_,      *statusBar_,
                                            tempFolder_, renderHost_,  renderValues_} {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Morvi ") + kVersion);
    setStatusBar(statusBar_);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolPanel = new QWidget(central);
    toolPanel->setObjectName(QStringLiteral("Panel6"));
    buildToolBar(toolPanel);
    column->addWidget(toolPanel);
    notebook_ = new QTabWidget(central);
    notebook_->setObjectName(QStringLiteral("TabbedNotebook1"));
    column->addWidget(notebook_);
    setCentralWidget(central);
    buildNotebook();
    designFiles_ = new DesignFileCommands(context_, *this, designEvents_, this);
    connect(this, &MainWindow::saveRequested, designFiles_, &DesignFileCommands::save);
    connect(this, &MainWindow::openRequested, designFiles_, &DesignFileCommands::open);
    connect(this, &MainWindow::newSealRequested, designFiles_, &DesignFileCommands::newSeal);
    connectDesignRefresh();
    helpOpener_ = new DesktopOpener(this);
    buildMenus();

    startUp();

    // The preview window and the about box are made after the start-up, which
    // sets the version text that the about box shows.
    preview_ = new PreviewWindow(state, renderValues_, renderHost_, this);
    about_ = new AboutBox(versionLabel_->text(), this);
    connect(&redraw_, &RedrawDelay::expired, this, &MainWindow::redrawExpired);
    connect(preview_, &PreviewWindow::closedByUser, this, [this] {
        previewButton_->setChecked(false);
        context_.state.controls.previewButtonDown = false;
    });
}

MainWindow::~MainWindow() {
    delete preview_;
    delete about_;
}

void MainWindow::buildToolBar(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    const auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                            void (MainWindow::*command)()) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icon));
        b->setFixedSize(25, 25);
        if (command != nullptr) connect(b, &QToolButton::clicked, this, command);
        row->addWidget(b);
        return b;
    };
    button("SpeedButton41", QStringLiteral("Создать новую печать"), QStyle::SP_FileIcon,
           &MainWindow::newSealRequested);
    button("SpeedButton39", QStringLiteral("Открыть параметры печати"), QStyle::SP_DialogOpenButton,
           &MainWindow::openRequested);
    button("SpeedButton36", QStringLiteral("Сохранить параметры печати"),
           QStyle::SP_DialogSaveButton, &MainWindow::saveRequested);
    button("SpeedButton37", QStringLiteral("Сохранить рисунок печати"), QStyle::SP_DesktopIcon,
           &MainWindow::savePictureRequested);
    button("SpeedButton38", QStringLiteral("Распечатать"), QStyle::SP_ComputerIcon,
           &MainWindow::printRequested);
    previewButton_ = button("SpeedButton35", QStringLiteral("Предварительный просмотр"),
                            QStyle::SP_FileDialogContentsView, nullptr);
    previewButton_->setCheckable(true);
    // clicked, not toggled: releasing the button from code runs no handler.
    connect(previewButton_, &QToolButton::clicked, this, &MainWindow::previewToggled);
    QToolButton* word =
        button("SpeedButton42", QStringLiteral("Вставить печать в документ MS Word"),
               QStyle::SP_CustomBase, &MainWindow::wordRequested);
    word->setIcon(QIcon());
    word->setText(QStringLiteral("W"));
    QFont wordFont(QStringLiteral("Times New Roman"));
    wordFont.setPixelSize(19);
    wordFont.setBold(true);
    word->setFont(wordFont);
    word->setStyleSheet(QStringLiteral("color: blue"));
    row->addStretch(1);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("File1"));
    const auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    connect(item(file, "N5", QStringLiteral("Создать новую печать")), &QAction::triggered, this,
            &MainWindow::newSealRequested);
    connect(item(file, "N1", QStringLiteral("Сохранить параметры")), &QAction::triggered, this,
            &MainWindow::saveRequested);
    connect(item(file, "N3", QStringLiteral("Открыть параметры")), &QAction::triggered, this,
            &MainWindow::openRequested);
    connect(item(file, "N2", QStringLiteral("Сохранить рисунок печати")), &QAction::triggered, this,
            &MainWindow::savePictureRequested);
    connect(item(file, "N6", QStringLiteral("Выход")), &QAction::triggered, this,
            &MainWindow::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("N8"));
    connect(item(help, "N9", QStringLiteral("Документация")), &QAction::triggered, this,
            &MainWindow::openHelp);
    connect(item(help, "N10", QStringLiteral("О программе")), &QAction::triggered, this,
            [this] { about_->show(); }); // N10Click
}

void MainWindow::buildNotebook() {
    ringTextsPage_ = new RingTextsPage(context_);
    ringParamsPage_ = new RingParamsPage(context_);
    centrePage_ = new CentrePage(context_);
    shapePage_ = new ShapePage(context_);
    finishingPage_ = new FinishingPage(context_);
    notebook_->addTab(ringTextsPage_, QStringLiteral("Строки"));
    notebook_->addTab(ringParamsPage_, QStringLiteral("Параметры строк"));
    notebook_->addTab(centrePage_, QStringLiteral("Центр"));
    notebook_->addTab(shapePage_, QStringLiteral("Форма"));
    notebook_->addTab(finishingPage_, QStringLiteral("Создание и редактирование"));
    sheetGroup_ = new SheetGroup(context_, finishingPage_->commands());
    finishingPage_->setDeliveryGroup(sheetGroup_);
    connect(&finishingPage_->imprintGroup(), &ImprintGroup::inkColourChanged, sheetGroup_,
            &SheetGroup::setInkColour);
    connect(this, &MainWindow::savePictureRequested, sheetGroup_, &SheetGroup::savePicture);
    connect(this, &MainWindow::printRequested, sheetGroup_, &SheetGroup::print);
    connect(this, &MainWindow::wordRequested, sheetGroup_, &SheetGroup::insertIntoDocument);
    versionLabel_ = new QLabel(ringTextsPage_);
    versionLabel_->setObjectName(QStringLiteral("vers"));
    versionLabel_->hide();
    connect(notebook_, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);

    // The three text editors share one pop-up menu, and "Угловые кавычки" on the
    // ring settings page converts the texts of all three.
    centrePage_->setEditorMenu(&ringTextsPage_->editorMenu());
    connect(ringParamsPage_, &RingParamsPage::angleQuotesClicked, this, [this] {
        ringTextsPage_->upperChanged();
        ringTextsPage_->lowerChanged();
        centrePage_->centreTextChanged();
    });
    connect(shapePage_, &ShapePage::sideOptionsShown, ringParamsPage_,
            &RingParamsPage::showSideOptions);
}

void MainWindow::connectDesignRefresh() {
    // The window answers each announcement with one sequence of the pages' own
    // steps, so the order they depend on is written once, below.
    connect(&designEvents_, &DesignEvents::aboutToBeReplaced, this,
            &MainWindow::prepareForReadDesign);
    connect(&designEvents_, &DesignEvents::replaced, this, &MainWindow::showReadDesign);
}

void MainWindow::prepareForReadDesign() {
    // The stored controls are about to be shown, each through its handler. The
    // two steps are independent of each other.
    finishingPage_->releaseZoom();
    shapePage_->openSideNumberRange();
}

void MainWindow::showReadDesign() {
    // The read design's model rows are in place and the window is still
    // loading it (the shape page keeps the read polyline fields and corner
    // count only while loading).
    //
    // 1. Writes the design: the texts become those the editors loaded, as the
    //    editors hold them. First, so that every later step sees the design as
    //    it stays.
    ringTextsPage_->takeTextsFromEditors();
    centrePage_->takeTextFromEditor();
    // 2. Each page shows the design. Their order is free: no step reads what
    //    another page's step writes, except the per-side options of the shown
    //    ring's underline, which follow both its "Из рисунков" (changel) and
    //    the outline kind (checkinst) and come out alike in either order, each
    //    step reading the other's current state. Within the shape page the
    //    order counts (ShapeGroup::showDesign).
    ringParamsPage_->changel();   // the shown ring
    centrePage_->showSlot();      // the shown picture slot
    shapePage_->showDesign();     // frame sample, outline editor, checkinst
    ringTextsPage_->showDesign(); // the ring font controls, Edit12
    sheetGroup_->showSheet();     // the sheet thumbnail
    // The reader then gives the fields their stored texts back, clears the
    // loading flag and arms one redraw.
}

bool MainWindow::outlineSet() const {
    return outlineIsSet(context_.state);
}

void MainWindow::startUp() {
    versionLabel_->setText(kVersion);
    sheetGroup_->startUp();
    finishingPage_->startUp();
    loadCoatOfArms(); // before the centre page shows slot 1's picture
    centrePage_->startUp();
    ringParamsPage_->startUp();
    ringTextsPage_->startUp();
    // The window keeps the size its content asks for now, whatever the pages
    // show or hide later (their hidden controls keep their places).
    setFixedSize(sizeHint());
    centreOnScreen();
    shapePage_->startUp(); // ends by arming the redraw delay
    context_.showStatus(QString());
    writeNewSealFile();
}

void MainWindow::loadCoatOfArms() {
    SealState& s = context_.state;
    // A missing file, and one that opens but holds no readable picture, leave the
    // built-in coat of arms, without a message.
    const QString path = QDir(options_.workingFolder).filePath(QStringLiteral("rusgerb.bmp"));
    if (QFile::exists(path)) {
        const auto threshold = static_cast<uint8_t>(255 - s.controls.brightness);
        const QImage mask = loadPictureMask(path, threshold, nullptr);
        if (!mask.isNull())
            for (int p = 1; p <= kCentrePicCount; ++p) s.centrePicBitmap[p] = mask.copy();
    }
}

void MainWindow::writeNewSealFile() {
    // Without a temporary folder the start-up design is kept in memory only and
    // undo has nowhere to keep its snapshots: the user hears it once, when the
    // window is up (showEvent).
    startUpMessageDue_ = !tempFolder_.available();
    designFiles_->keepNewSeal();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startUpMessageDue_) return;
    startUpMessageDue_ = false;
    // Queued, so that the window is on the screen at its place first: a
    // message box before it is shown takes the place from the window, and the
    // window manager puts it where it likes.
    QMetaObject::invokeMethod(
        this, [this] { context_.dialogs.error(tempFolder_.unavailableMessage()); },
        Qt::QueuedConnection);
}

void MainWindow::centreOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    placeByFrame(
        *this, [area](const QSize& frame) { return centredIn(area, frame); }, *this);
}

void MainWindow::previewToggled() {
    SealState& s = context_.state;
    // The file stores the button's pressed state, whatever the handler decides.
    s.controls.previewButtonDown = previewButton_->isChecked();
    if (!outlineSet()) {
        // The button keeps the state the click gave it; nothing else changes.
        context_.dialogs.message(kSetOutlineFirst);
        return;
    }
    editorState_.autoPreview = previewButton_->isChecked();
    if (editorState_.autoPreview) {
        preview_->show();
        preview_->draw();
    } else {
        preview_->hide();
    }
}

void MainWindow::redrawExpired() {
    if (editorState_.autoPreview) preview_->draw();
}

void MainWindow::pageChanged(int index) {
    editorState_.notOnTextPage = index > 0;
    context_.showStatus(QString());
}

void MainWindow::openHelp() {
    const QString programFolder = options_.programFolder.isEmpty()
                                      ? QCoreApplication::applicationDirPath()
                                      : options_.programFolder;
    const QString page = findHelpPage(options_.workingFolder, programFolder);
    if (page.isEmpty()) {
        context_.dialogs.message(QStringLiteral("Справка не найдена: файла «%1» нет ни в рабочей "
                                                "папке, ни в папке программы.")
                                     .arg(kHelpPageName));
        return;
    }
    // The desktop's browser shows it. When none does, the user is told where
    // the page is, to open it by hand.
    helpOpener_->open(page, [this, page] {
        context_.dialogs.message(QStringLiteral("Не удалось показать справку: ни одна программа "
                                                "не открыла страницу.\nОткройте файл «%1» в "
                                                "браузере.")
                                     .arg(page));
    });
}

void MainWindow::changeEvent(QEvent* event) {
    // Every activation of the main window hides the about box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && about_ != nullptr)
        about_->hide();
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing asks nothing and saves nothing: the temporary files go, and so
    // does the process.
    tempFolder_.eraseFiles(finishingPage_->undoCount());
    tempFolder_.remove();
    preview_->hide();
    about_->hide();
    event->accept();
    QCoreApplication::quit();
}

} // namespace morvi
