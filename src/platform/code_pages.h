#pragma once
// Windows code pages behind the charsets of rich text. A font's charset decides
// how the bytes of its text are read and written in an RTF document.
//
// The single-byte Windows pages (874, 1250 to 1258) are built-in tables, so that
// reading and writing give the same characters on every machine whatever the Qt
// build; the multi-byte Asian pages, Mac Roman and the OEM page are only read,
// through Qt's ICU converters when this Qt build has them.
#include <QByteArrayView>
#include <QString>

#include <cstdint>

#include <map>
#include <memory>

class QStringDecoder;

namespace morvi {

// The symbol charset has no code page: each byte is the character code itself.
constexpr int kSymbolCodePage = 42;

// The code page of a Windows charset number. The default charset (1) and charsets
// we do not know take `ansiCodePage`, the document's own code page.
int codePageOfCharset(int charset, int ansiCodePage);

// Whether bytes in `codePage` can be read (built in, symbol, or one of the
// multi-byte and OEM pages a Windows rich-text control uses). An RTF document that
// names another code page is read as if it had not named one.
bool isKnownCodePage(int codePage);

// The byte that stands for `ch` in a built-in single-byte page or the symbol page,
// or -1 when that page lacks it or is not built in (then RTF writes \uN). ASCII
// stands for itself in every page.
int encodeByte(int codePage, char16_t ch);

// The character that `byte` stands for in a built-in single-byte page (ASCII
// below 0x80, the table above it), or U+FFFD above 0x7F in a page not built in.
char16_t decodeByte(int codePage, uint8_t byte);

// Reads runs of bytes. A run of bytes below 0x80 is ASCII in every page; in the
// built-in pages an undefined byte is the C1 control of the same number; a page Qt
// cannot read gives U+FFFD for each byte above 0x7F. Keeps the ICU converters it
// opened, so make one per document.
class CodePageDecoder {
  public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // Appends the characters of `bytes` in `codePage` to *out.
    void decode(int codePage, QByteArrayView bytes, QString* out);

  private:
    QStringDecoder* converter(int codePage); // nullptr when Qt cannot read it
    std::map<int, std::unique_ptr<QStringDecoder>> converters_;
};

} // namespace morvi
