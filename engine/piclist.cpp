#include "engine/piclist.h"

#include "engine/baseservices.h"
#include "engine/geometrybounds.h"
#include "platform/errors.h"
#include "platform/filecache.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QFile>
#include <optional>

namespace {

constexpr qsizetype kMaxResourceName = 1024;

// The reader for a picture file's extension; empty for a format the system does not read.
const char *fileFormatOf(const QString &name)
{
    const QString ext = qor::path::extensionOf(name).toLower();
    if (ext == QLatin1String(".bmp"))
        return "BMP";
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return "JPEG";
    if (ext == QLatin1String(".ico"))
        return "ICO";
    return nullptr;
}

// Decoded pictures outlive the pages that showed them: pages come back (every task of a round, the
// main page) and decoding a picture cost more than the rest of showing its page. A file's picture
// counts while the file has the size and time it was read with; resources do not change.
class DecodedPictures
{
public:
    QImage Get(const QString &Name, QString *Why)
    {
        const QString key = Name.toCaseFolded();
        const bool file = !Name.startsWith(u'$');
        const auto kept = m_pictures.find(key);
        if (kept && !file)
            return kept->value;
        std::optional<qor::files::FileStamp> stamp;
        if (file) {
            // The file found last time, looked at directly: resolving the name's letter case again
            // cost more than the rest of the look-up. Only a name that is that file's own path leads
            // there for sure: another letter case may find a file of its own now.
            if (kept && kept->stamp && qor::path::fromNative(kept->stamp->native) == Name &&
                m_pictures.unchanged(key, *kept))
                return kept->value;
            stamp = qor::files::stamp(Name);
            if (!stamp)
                return ReadPicture(Name, Why); // tells why
            if (kept && kept->describes(*stamp))
                return kept->value;
        }
        QImage image = ReadPicture(Name, Why);
        if (image.isNull())
            return image;
        image = image.convertToFormat(QImage::Format_RGB888);
        m_pictures.keep(key, {stamp, image}, image.sizeInBytes());
        return image;
    }

private:
    qor::files::FileCache<QImage> m_pictures{qint64(64) * 1024 * 1024};
};

DecodedPictures &decodedPictures()
{
    static DecodedPictures pictures;
    return pictures;
}

} // namespace

QImage ReadPicture(const QString &name, QString *why)
{
    QImage image;
    auto tell = [why](const QString &reason) {
        if (why)
            *why = reason;
    };
    const QString damaged = QStringLiteral(u"Die Datei ist beschädigt oder kein Bild dieser Art.");
    if (name.startsWith(u'$')) {
        QString picture = name.mid(1, kMaxResourceName);
        // Only ".jpeg" selects the JPEG reader; resources named ".jpg" are read as bitmaps.
        const char *format = qor::path::extensionOf(picture) == QLatin1String(".jpeg") ? "JPEG" : "BMP";
        QFile resource(QStringLiteral(":/rcdata/") + ResourceName(picture));
        if (!resource.open(QIODevice::ReadOnly))
            tell(QStringLiteral("Das Programm enthält kein solches Bild."));
        else if (!image.loadFromData(resource.readAll(), format))
            tell(damaged);
        return image;
    }
    const char *format = fileFormatOf(name);
    if (!format) {
        tell(QStringLiteral("Nur BMP-, JPEG- und ICO-Bilder werden gelesen."));
        return image;
    }
    try {
        if (!image.loadFromData(qor::files::read(name), format))
            tell(damaged);
    } catch (const qor::FileError &e) {
        tell(e.message());
    }
    return image;
}

int tPicture_list::Load(const QString &Name)
{
    QString name = Name;
    bool permanent = name.startsWith(u'*');
    if (permanent)
        name.remove(0, 1);
    int cached = IndexOf(name);
    if (cached >= 0)
        return cached;

    auto picture = std::make_unique<TXPicture>();
    if (!name.startsWith(u'%')) {
        QString why;
        QImage image = decodedPictures().Get(name, &why);
        if (image.isNull()) {
            QString shown = name.startsWith(u'$') ? name : qor::path::display(name);
            ShowMessageBox(QStringLiteral("Das Bild ") + shown +
                               QStringLiteral(" konnte nicht geladen werden!\n") + why,
                           qor::MB_ICONSTOP);
            return -1;
        }
        picture->Bitmap = image;
    }
    picture->Name = name;
    picture->Permanent = permanent;
    m_items.push_back(std::move(picture));
    return Count() - 1;
}

int tPicture_list::IndexOf(const QString &Name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int tPicture_list::AddBlank(int Width, int Height)
{
    // Sizes come from page markup: a huge or negative one must not exhaust memory.
    auto picture = std::make_unique<TXPicture>();
    picture->Bitmap = QImage(qBound(0, Width, qor::geometry::imageSideBound()),
                             qBound(0, Height, qor::geometry::imageSideBound()), QImage::Format_RGB888);
    picture->Bitmap.fill(Qt::black);
    m_items.push_back(std::move(picture));
    return Count() - 1;
}

void tPicture_list::DropPageItems()
{
    std::erase_if(m_items, [](const std::unique_ptr<TXPicture> &p) { return !p->Permanent; });
    // A kept picture is not on the next page until that page draws it.
    for (const std::unique_ptr<TXPicture> &p : m_items)
        p->OnChange = nullptr;
}

void TXPicture::Assign(const QImage &Image)
{
    Bitmap = Image.format() == QImage::Format_RGB888 ? Image : Image.convertToFormat(QImage::Format_RGB888);
    Changed();
}

QString ResourceName(const QString &Name)
{
    QString r = Name;
    r.replace(u'-', u'_');
    r.replace(u'.', u'_');
    return r;
}
