#include "settings/SaveFileFactory.h"

#include "base/FileIO.h"

namespace ferrovane::settings {

namespace {
class PlainSaveFiles : public SaveFileFactory {
public:
    std::unique_ptr<QSaveFile> create(const QString& path) override
    {
        return std::make_unique<QSaveFile>(path);
    }
};
}

WriteResult replaceFile(const QString& path, const QByteArray& bytes)
{
    std::unique_ptr<QSaveFile> file = platform::Seam<SaveFileFactory>::get().create(path);
    if (!file->open(QIODevice::WriteOnly))
        return {false, file->errorString()};
    // The temporary file takes the permissions of the file it replaces; settings and logs are
    // the user's alone whatever they were.
    if (!file->setPermissions(fileio::kPrivateFile)) {
        const QString error = file->errorString();
        file->cancelWriting();
        return {false, error};
    }
    if (file->write(bytes) != bytes.size()) {
        const QString error = file->errorString();
        file->cancelWriting();
        return {false, error};
    }
    return commitSaveFile(*file);
}

WriteResult commitSaveFile(QSaveFile& file)
{
    // Written out before the commit: the buffer's last bytes fail only here on a full disk, and
    // the commit would put the cut-off file in place without a word.
    if (!file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace ferrovane::settings

namespace ferrovane::platform {
template <>
settings::SaveFileFactory& Seam<settings::SaveFileFactory>::defaultInstance()
{
    static settings::PlainSaveFiles factory;
    return factory;
}
} // namespace ferrovane::platform
