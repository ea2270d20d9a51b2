// An add-on package read item by item, every file's bytes inflated or taken: no crash, no hang, no
// read beyond the data; every folder an item names resolves inside its root or is refused.
#include "coursedata/addonpackage.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkTarget(const QString &stored)
{
    static const qor::AddonPackageRoots roots{QStringLiteral("Z:\\q\\prog\\"),
                                              QStringLiteral("Z:\\cd\\wave\\"),
                                              QStringLiteral("Z:\\q\\prog\\WaveX_F\\")};
    try {
        const qor::AddonPackageTarget t = qor::ResolveAddonTarget(stored, roots);
        const QString &root = t.waveX ? roots.waveExt : t.wave ? roots.wave : roots.program;
        if (!t.folder.isEmpty() && (!t.folder.startsWith(root) || t.folder.contains(QLatin1String("\\..\\"))))
            std::abort();
    } catch (const qor::FormatError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::AddonPackageReader reader(bytes);
    if (!reader.ReadHeader())
        return 0;
    try {
        while (!reader.AtEnd()) {
            const qor::AddonPackageItem item = reader.Next();
            if (item.directive)
                continue;
            qor::fromDosStamp(item.stamp);
            checkTarget(item.folder);
            try {
                qor::AddonPackageReader::FileBytes(item);
            } catch (const qor::FormatError &) {
            }
        }
    } catch (const qor::FormatError &) {
    }
    return 0;
}
