// IMG and the picture run it leads to.
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "platform/clock.h"

// Turns an IMG tag into a picture run in two steps. The tag handler first resets the picture
// fields of the format, so nothing carries over from an earlier picture, then lets the attributes
// overwrite them in the order they are written. The source text goes into the call, with an
// optional second picture behind a bar. AddPictureRun later splits that text, loads or requests
// the pictures and joins their indexes with the tag's fields in a single run.
void TagImg(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    f.Scale = 100;
    f.ImgAlign = 5;
    f.Base = 0;
    f.Radius = 0;
    f.ModeColor = 255;
    f.Alpha = 255;
    f.Mode = 0;
    f.HoverPicture = -1;
    f.Alt.clear();
    QString source;
    static const AttributeTable kAttributes = {"SRC",  "SCALE",  "ALIGN", "USEMAP",      "FLASH",
                                               "BASE", "RADIUS", "ALPHA", "TRANSPARENT", "MODE",
                                               "ALT",  "COLOR",  "FCOLOR"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        switch (attribute) {
        case 1:
            source = page.QuotedVariableReader(p);
            break;
        case 2: { // "=50%": without the percent sign the picture keeps its size
            int n = 0;
            p.Expect(QStringLiteral("="));
            f.Scale = p.ScanUntil(QStringLiteral("%")) && ParseInteger(p.Token(), n) ? n : 100;
            break;
        }
        case 3: {
            const QStringView v = p.ReadValueView();
            const char16_t c = v.isEmpty() ? u' ' : v[0].toUpper().unicode();
            // Only the first letter counts, in either case. An empty or unknown value gives 0,
            // while a tag without ALIGN keeps the 5 set above, the same as B.
            f.ImgAlign = c == u'B'   ? 5
                         : c == u'C' ? 1
                         : c == u'M' ? 4
                         : c == u'R' ? 2
                         : c == u'T' ? 3
                         : c == u'X' ? 6
                                     : 0;
            break;
        }
        case 4:
            f.MapName = p.ReadQuoted();
            break;
        case 5:
            // Appends to what SRC has stored, so SRC must come first: a later SRC assigns the
            // source anew and drops this part.
            source += u'|' + p.ReadQuoted();
            break;
        case 6:
            f.Base = p.ReadInt(0, 500, 0);
            break;
        case 7:
            f.Radius = p.ReadInt(0, 10000, 0);
            break;
        case 8:
            // A percentage of opacity: 50 gives 50 * 255 / 100 = 127. TRANSPARENT writes the same
            // field the other way round, in steps of 255, and the later of the two wins.
            f.Alpha = p.ReadInt(0, 100, 100) * 255 / 100;
            break;
        case 9:
            f.Alpha = 255 - p.ReadInt(0, 255, 0);
            break;
        case 10: {
            int m = p.ReadInt(0, 10, 0);
            // 9 picks 7 or 8 at random once, while the tag is read; 10 is stored as 9.
            f.Mode = m >= 1 && m <= 8 ? m : m == 9 ? (qor::random(2) == 0 ? 7 : 8) : m == 10 ? 9 : 0;
            break;
        }
        case 11:
            f.Alt = p.ReadQuoted();
            break;
        case 12:
            f.ModeColor = page.ReadColour(p);
            // A mode read earlier stays; a MODE that follows replaces this 7.
            if (f.Mode == 0)
                f.Mode = 7;
            break;
        case 13:
            // A palette colour plus the marker passes 31 bits: it wraps as stored.
            f.HoverPicture = int(quint32(page.ReadColour(p)) + quint32(kHoverColorMarker));
            f.Mode = 7;
            break;
        }
    });
    Call.PictureSource = source;
}

// Starts from the current format and takes only the picture fields from TagFormat. A source with a
// bar never reaches the host, even if it begins with "%".
void PageDocument::AddPictureRun(const QString &Source, const tHTML_format &TagFormat, const QString &MapName)
{
    tHTML_format f = CurrentFormat;
    auto load = [this](const QString &name) {
        // "%" names reach the cache as they are: it gives them an empty picture.
        return Pictures.Load(name.startsWith(u'%') ? name : ResolvePath(name));
    };
    const qsizetype bar = Source.indexOf(u'|');
    if (bar < 0) {
        if (Source.startsWith(u'%') && Host && Host->hasPictureRequest()) {
            // %WxH=code: a W x H picture the host draws.
            qsizetype x = Source.indexOf(u'x');
            // "%120x80=ab" gives x = 4 and eq = 7, hence 120, 80 and code "ab". Without an "x" the
            // search starts at 0, so the code still reaches the host with the default size.
            qsizetype eq = Source.indexOf(u'=', x < 0 ? 0 : x);
            int w = 0;
            int h = 0;
            if (x < 0 || eq < 0 || !ParseInteger(Source.mid(1, x - 1), w) ||
                !ParseInteger(Source.mid(x + 1, eq - x - 1), h)) {
                w = 100;
                h = 60;
            }
            const QString code = eq < 0 ? QString() : Source.mid(eq + 1, 255);
            f.PictureIndex = Pictures.AddBlank(w, h);
            QImage &bitmap = Pictures[f.PictureIndex].Bitmap;
            Host->pictureRequest(code, bitmap);
            // The host may leave another pixel format; the reference writes the converted image
            // back into the list.
            if (bitmap.format() != QImage::Format_RGB888)
                bitmap = bitmap.convertToFormat(QImage::Format_RGB888);
        } else {
            f.PictureIndex = load(Source);
        }
        f.HoverPicture = TagFormat.HoverPicture;
    } else {
        f.PictureIndex = load(Source.left(bar));
        // Replaces any colour FCOLOR left in this field, though the mode it set still applies.
        f.HoverPicture = load(Source.mid(bar + 1));
    }
    f.Scale = TagFormat.Scale;
    f.ImgAlign = TagFormat.ImgAlign;
    f.Base = TagFormat.Base;
    f.Radius = TagFormat.Radius;
    f.ModeColor = TagFormat.ModeColor;
    f.Alpha = TagFormat.Alpha;
    f.Mode = TagFormat.Mode;
    f.Alt = TagFormat.Alt;
    if (f.Radius > 0 || f.Alpha != 255 || f.Mode != 0)
        NeedsOverlay = true;
    f.MapName = MapName;
    Runs.AddRun(f, rkPicture);
    // Cleared only after the run is added, so that later runs built from the current format do not
    // carry this picture.
    CurrentFormat.PictureIndex = -1;
    CurrentFormat.HoverPicture = -1;
    CurrentFormat.MapName.clear();
}
