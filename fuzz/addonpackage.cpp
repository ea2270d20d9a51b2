// An add-on package read item by item, every file's bytes inflated or taken: no crash, no hang, no
// read beyond the data.
#include "coursedata/addonpackage.h"
#include "platform/errors.h"

#include <cstdint>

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
            try {
                qor::AddonPackageReader::FileBytes(item);
            } catch (const qor::FormatError &) {
            }
        }
    } catch (const qor::FormatError &) {
    }
    return 0;
}
