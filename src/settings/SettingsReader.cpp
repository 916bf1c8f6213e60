/*
 * Reads a file whole into memory through whichever reader platform::Seam hands out, so callers
 * never name a concrete class; the default is one built on QFile.
 */
#include "settings/SettingsReader.h"

#include <QFile>

namespace ferrovane::settings {

namespace {
class PlainReader : public SettingsReader {
public:
    ReadResult read(const QString& path) override
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return {false, {}, in.errorString()};
        QByteArray bytes = in.readAll();
        // readAll returns what it got before a failure, so only the error state reveals a partial
        // read.
        if (in.error() != QFileDevice::NoError)
            return {false, {}, in.errorString()};
        return {true, std::move(bytes), {}};
    }
};
} // namespace

ReadResult readWholeFile(const QString& path)
{
    return platform::Seam<SettingsReader>::get().read(path);
}

} // namespace ferrovane::settings

namespace ferrovane::platform {
template <>
settings::SettingsReader& Seam<settings::SettingsReader>::defaultInstance()
{
    static settings::PlainReader reader;
    return reader;
}
} // namespace ferrovane::platform
