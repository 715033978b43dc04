#include "desk/venues/VenuePlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace desk {

VenueFactory loadVenueFactory(const QString &baseName, QString *error)
{
    // Beside the program first: a build or an installed folder keeps the two together.
    QLibrary library(QDir(QCoreApplication::applicationDirPath()).filePath(baseName));
    if (!library.load()) {
        const QString besideProgram = library.errorString();
        library.setFileName(baseName);
        if (!library.load()) {
            *error = besideProgram;
            return nullptr;
        }
    }
    const auto create = reinterpret_cast<VenueFactory>(library.resolve(VenueFactoryName));
    if (!create)
        *error = library.errorString();
    return create;
}

} // namespace desk
