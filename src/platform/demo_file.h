#pragma once
// The demonstration file "demo": records from the first byte to the end, each a
// code byte and its payload, little-endian, with no header, times or checksum.
//   code 0  the cursor moved: x, y (int32 each, screen pixels)      9 bytes
//   code 1  a character typed into the upper-ring editor (1 byte)   2 bytes
//   code 2  the same for the lower-ring editor                      2 bytes
//   code 3  the same for the centre editor                          2 bytes
//   code 4  a left click at the cursor                              1 byte
//   code 5  a pause of 2000 ms                                      1 byte
// Characters are single CP1251 bytes. The recorder writes only these codes; a
// reader takes any other code byte as a record of one byte that does nothing.
//
// The file is outside input: reading never trusts it beyond these sizes.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

class QFile;
class QIODevice;

namespace morvi {

enum class DemoCode : uint8_t {
    CursorMoved = 0,
    UpperRingChar = 1,
    LowerRingChar = 2,
    CentreChar = 3,
    Click = 4,
    Pause = 5,
};

struct DemoRecord {
    uint8_t code = 0;
    QPoint position;       // code 0
    uint8_t character = 0; // codes 1..3
    bool operator==(const DemoRecord&) const = default;
};

// Payload bytes after a code byte: 8 for code 0, 1 for codes 1..3, 0 otherwise.
int demoPayloadSize(uint8_t code);

// The bytes of one record (code byte and payload).
QByteArray encodeDemoRecord(const DemoRecord& record);
QByteArray demoCursorRecord(QPoint position);
QByteArray demoCharacterRecord(DemoCode editorCode, uint8_t character);
QByteArray demoCodeRecord(DemoCode code); // click or pause

// Decodes the record at the start of `bytes`; nothing when `bytes` is shorter
// than that record (or empty). *size (when given) gets the record's size.
std::optional<DemoRecord> decodeDemoRecord(QByteArrayView bytes, int* size = nullptr);

// Opens the file `path` for playing. Only a regular file is opened: a named
// pipe or a device is refused without waiting on it. False with *error
// ("Не удалось открыть файл «path»: reason."; error may be null).
bool openDemoFile(QFile& file, const QString& path, QString* error);

// Reads the records of an open device one at a time, as the player needs them.
class DemoFileReader {
  public:
    // fileName names the file in messages.
    DemoFileReader(QIODevice& device, QString fileName);

    // The next record. Nothing when the device holds no whole record at its
    // position: error() then says why (an empty file, a record cut short, a
    // failed read).
    std::optional<DemoRecord> next();
    // True once every byte has been read.
    bool atEnd() const;
    const QString& error() const { return error_; }

  private:
    QIODevice& device_;
    QString fileName_;
    QString error_;
    bool readAny_ = false;
};

// A replayed cursor position brought onto `screen` (the whole desktop); an
// invalid screen rectangle leaves it as it is.
QPoint keepOnScreen(QPoint position, const QRect& screen);

} // namespace morvi
