#include "AppFixture.h"

#include <QFile>

namespace ferrovane::testing {

QString AppFixture::readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace ferrovane::testing
