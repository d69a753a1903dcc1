// Writes the seed designs of the design fuzz targets into a folder: every
// sample design of the render tests, as the parameter-file codec writes it.
//   design_seeds <folder>
#include "model/param_file.h"
#include "support/sample_designs.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: design_seeds <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "design_seeds: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const auto& sample : morvi::testing_support::sampleDesigns()) {
        const auto design = morvi::testing_support::makeDesign(sample.build);
        const QByteArray bytes =
            morvi::writeParameterFile(morvi::recordFromState(*design, morvi::StoredRenderValues{}));
        QFile file(folder.filePath(QString::fromLatin1(sample.name) + QStringLiteral(".m80")));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "design_seeds: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
