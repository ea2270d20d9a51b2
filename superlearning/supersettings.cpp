/*
 * Moves the Superlearning settings between their stored form and the units, list indexes and texts
 * of dialog controls, and back again. FormCreate must come first: it notes the player's state and
 * builds the page lists, then FillFromSettings copies the settings into the fields. Handlers
 * change the fields until OK converts them back through the setters, which flag real changes, and
 * FormDestroy does the saving. The conversion pairs have to stay inverse to each other, or merely
 * opening the dialog and pressing OK would alter settings. Volume and music folder live in the
 * shared player and change at once, so Cancel has to put them back.
 */
#include "superlearning/supersettings.h"

#include "coursedata/folders.h"
#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "engine/music.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"

#include <QtNumeric>
#include <algorithm>

namespace path = qor::path;

namespace {

// Shown as entry 0 of both page lists; OK stores an empty page name for it, never this text.
const QString kRandomPage = QStringLiteral("<nach Zufallsprinzip>");

// Formats like the platform's "%g": no trailing zeros, the given decimal separator.
QString general(double Value, QChar DecimalSeparator)
{
    QString text = QString::number(Value, 'g', 15);
    text.replace(u'.', DecimalSeparator);
    return text;
}

QString hexColour(int Rgb)
{
    // The mask keeps stray upper bits, or a negative value, from producing more than six digits;
    // short values are padded, so 0xFF gives "#0000FF".
    return u'#' + QStringLiteral("%1").arg(Rgb & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper();
}

int clampTo(int Value, SuperSettingsModel::Range R)
{
    return std::clamp(Value, R.min, R.max);
}

} // namespace

// The steps are 20, 100, 500 and 5000 ms, and each offset makes a range continue where the last
// one ended: 49 gives 980, 50 gives 1000, 90 gives 5000, 91 gives 5500, 140 gives 30000 and 188
// gives 240000. Change an offset here only together with its counterpart in
// PositionFromFrameDelay.
int FrameDelayFromPosition(int Position)
{
    if (Position < 50)
        return 20 * Position;
    if (Position <= 90)
        return 100 * (Position - 40);
    if (Position <= 140)
        return 500 * (Position - 80);
    return std::max(30000, 5000 * (Position - 140));
}

// Integer division rounds down to the nearest slider step: 1234 ms gives 1234 / 100 + 40 = 52,
// which reads back as 1200 ms. From 30000 ms on the result starts at 146, so the positions 141 to
// 145 are never returned. The result can lie outside the slider's range, for example 0 for 10 ms,
// and FillFromSettings clamps it.
int PositionFromFrameDelay(int Milliseconds)
{
    if (Milliseconds < 1000)
        return Milliseconds / 20;
    if (Milliseconds < 5000)
        return Milliseconds / 100 + 40;
    if (Milliseconds < 30000)
        return Milliseconds / 500 + 80;
    return Milliseconds / 5000 + 140;
}

QString FrameDelayLabel(int Milliseconds, QChar DecimalSeparator)
{
    if (Milliseconds < 1000)
        return QString::number(Milliseconds) + QStringLiteral(" ms");
    if (Milliseconds > 59999)
        return QStringLiteral("%1:%2 min").arg(Milliseconds / 60000).arg(Milliseconds % 60000 / 1000);
    // The division is done in floating point so that half seconds survive: 5500 gives "5,5 s",
    // while 5000 gives "5 s" without a decimal.
    return general(Milliseconds / 1000.0, DecimalSeparator) + QStringLiteral(" s");
}

QString IntervalText(int Seconds)
{
    if (Seconds == 60)
        return QStringLiteral("1 Minute");
    if (Seconds > 60)
        return QStringLiteral("%1 Minuten").arg(Seconds / 60);
    return QStringLiteral("%1 Sekunden").arg(Seconds);
}

int IntervalSeconds(const QString &Text)
{
    // Cuts the suffix off and reads the rest as a number; toInt yields 0 when the rest is not
    // numeric, which matches the result for unknown texts.
    auto number = [&](QLatin1String suffix) { return Text.chopped(suffix.size()).trimmed().toInt(); };
    if (Text.endsWith(QLatin1String(" Sekunden")))
        return number(QLatin1String(" Sekunden"));
    if (Text.endsWith(QLatin1String(" Minuten")))
        return number(QLatin1String(" Minuten")) * 60;
    if (Text == QLatin1String("1 Minute"))
        return 60;
    return 0;
}

int TextDelayFromText(const QString &Text, QChar DecimalSeparator)
{
    // Turning a foreign point into '#' makes the conversion fail on purpose. With a comma as
    // separator "2.5" becomes "2#5" and is rejected, which sends it to the second try below.
    auto read = [&](QString text, bool &ok) {
        // Only the system's separator counts as a decimal point on the first try.
        if (DecimalSeparator != u'.' && text.contains(u'.'))
            text.replace(u'.', u'#');
        text.replace(DecimalSeparator, u'.');
        return text.trimmed().toDouble(&ok);
    };
    bool ok = false;
    double seconds = read(Text, ok);
    // The second try exchanges the first comma for a point or, if there is no comma, the first
    // point for a comma. "2.5" becomes "2,5" under a comma separator, and "2,5" becomes "2.5"
    // under a point separator, so both styles read as 2.5 seconds.
    if (!ok) {
        QString swapped = Text;
        if (const qsizetype comma = swapped.indexOf(u','); comma >= 0)
            swapped[comma] = u'.';
        else if (const qsizetype dot = swapped.indexOf(u'.'); dot >= 0)
            swapped[dot] = u',';
        seconds = read(swapped, ok);
    }
    // A typed "1e9" or "inf" must not overflow the stored milliseconds, nor a minus sign give a
    // negative wait.
    if (!ok || !qIsFinite(seconds))
        return 0;
    // The inner clamp comes before the multiplication so that the rounded value fits 64 bits; the
    // outer one then limits the milliseconds. "1e9" ends as 100000 and "-3" as 0.
    return int(std::clamp(qRound64(std::clamp(seconds, 0.0, 1e9) * 1000), qint64(0),
                          qint64(SuperSettingsModel::kMaxTextDelay)));
}

// One decimal is kept, so finer stored values are rounded when OK reads the text back: 1240 ms
// shows as "1,2" and is written as 1200.
QString TextDelayText(int Milliseconds, QChar DecimalSeparator)
{
    return QString::number(Milliseconds / 1000.0, 'f', 1).replace(u'.', DecimalSeparator);
}

// The position in this list is the stored TechnoMode and also the mode number in the preview
// markup, so reordering or inserting entries would change what existing settings mean.
const QStringList SuperSettingsModel::TransparenzModusItems = {
    QStringLiteral("Normal"),          QStringLiteral("Schwarz 1"), QStringLiteral("Schwarz 2"),
    QStringLiteral(u"Weiß 1"),         QStringLiteral(u"Weiß 2"),   QStringLiteral("Monochome "),
    QStringLiteral("Monochrome Neg."), QStringLiteral("Farbe"),     QStringLiteral("Farbe Neg."),
};
// These are written with a comma whatever the system's separator is; the second try in
// TextDelayFromText is what makes them readable where the separator is a point.
const QStringList SuperSettingsModel::TextDelayItems = {
    QStringLiteral("0,5"), QStringLiteral("1,0"), QStringLiteral("1,5"), QStringLiteral("2,0"),
    QStringLiteral("2,5"), QStringLiteral("3,0"), QStringLiteral("3,5"), QStringLiteral("4,0"),
    QStringLiteral("5,0"), QStringLiteral("6,0"), QStringLiteral("7,0"), QStringLiteral("8,0"),
};
// Each entry must be spelled as IntervalText writes it, because intervalIndex finds a stored delay
// by comparing texts, and must be readable by IntervalSeconds. Only seconds are stored, so the
// order is free apart from entry 0, which is the preselection when a box is ticked.
const QStringList SuperSettingsModel::IntervalItems = {
    QStringLiteral("30 Sekunden"), QStringLiteral("1 Minute"),   QStringLiteral("2 Minuten"),
    QStringLiteral("3 Minuten"),   QStringLiteral("4 Minuten"),  QStringLiteral("5 Minuten"),
    QStringLiteral("10 Minuten"),  QStringLiteral("20 Minuten"),
};

// Keeps a reference to the options, which must therefore outlive the model. No setting is read
// here; the fields hold their initial values until FormCreate runs.
SuperSettingsModel::SuperSettingsModel(TSuperOptions &Options, const QStringList &Fonts,
                                       QChar DecimalSeparator)
    : Fonts(Fonts), m_options(Options), m_decimal(DecimalSeparator)
{
}

void SuperSettingsModel::FormCreate()
{
    SavedVolume = Music ? Music->GetVolume() : 0;
    SavedMP3Dir = m_options.GetMP3Dir();
    // The player's level runs from -24 to 0 and the slider from 0 to 24, so a level of -6 shows as
    // 18. Without a player the slider stands at its top.
    Volume = clampTo(SavedVolume + 24, kVolume);
    auto pageItems = [](QStringList pages) {
        std::sort(pages.begin(), pages.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        pages.prepend(kRandomPage);
        return pages;
    };
    DDFileItems = pageItems(m_options.DDPages);
    AirFileItems = pageItems(m_options.AirPages);
    // Must follow the two lists above, since the selected pages are looked up in them.
    FillFromSettings();
}

// Returns the name as the font list spells it, so that the control can select it, or an empty
// string when neither the name nor its substitute face is listed.
QString SuperSettingsModel::fontItem(const QString &Name) const
{
    for (const QString &font : Fonts)
        if (font.compare(Name, Qt::CaseInsensitive) == 0)
            return font;
    // A Windows name is drawn in its substitute: the list shows that face.
    const QString face = qor::FontFace(Name);
    return Fonts.contains(face) ? face : QString();
}

// Gives -1 for a delay that has no entry. That includes 0, whose text "0 Sekunden" is not in the
// list.
int SuperSettingsModel::intervalIndex(int Seconds) const
{
    const QString text = IntervalText(Seconds);
    for (int i = 0; i < IntervalItems.size(); ++i)
        if (IntervalItems[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Falls back to 0, the random entry, for an empty name, a page whose .htx file is gone or a page
// not in the list. The search starts at 1 because entry 0 is not a page. Folder is joined to the
// name directly and so has to end with a separator.
int SuperSettingsModel::pageIndex(const QStringList &Items, const QString &Folder, const QString &Name) const
{
    if (Name.isEmpty() || !path::fileExists(Folder + Name + QStringLiteral(".htx")))
        return 0;
    for (int i = 1; i < Items.size(); ++i)
        if (Items[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString SuperSettingsModel::titleCountText() const
{
    return QString::number(m_options.MP3Count()) + QStringLiteral(" MP3-Dateien");
}

// Stored numbers are clamped to the sliders' ranges, so a value outside them is shown at the limit
// and written back as that limit by OK. The volume slider is not touched here.
void SuperSettingsModel::FillFromSettings()
{
    const TSuperOptions &o = m_options;
    TrackBar = clampTo(o.KlassikFaktor, kKlassik);
    Schriften = fontItem(o.Schrift);
    cKlassikBW = o.SchwarzWeiss;
    cKlassikNoBGR = o.OhneHintergrund;

    trPause = clampTo(o.Faktor, kPause);
    trTextDelay = clampTo(o.TextDelay, kTextDelay);
    trMadness = clampTo(o.Madness, kMadness);
    TarvikBGR = o.TarvikBGRColor;
    TarvikTXT = o.TarvikTXTColor;

    eTechnoDir = o.TechnoPhotoDir;
    trTransparenz = clampTo(o.TechnoTransparenz, kTransparenz);
    trRand = clampTo(o.TechnoRand, kRand);
    TechnoSchriften = fontItem(o.TechnoSchrift);
    TransparenzModus = std::clamp(o.TechnoMode, 0, int(TransparenzModusItems.size()) - 1);
    // The techno and Super3D colours are stored as 0xRRGGBB but edited as 0x00BBGGRR, so they are
    // flipped here and again in OK. The two Tarvik colours are stored in the edited order and are
    // copied unflipped.
    colorBGR = FlipRedBlue(o.TechnoBGRColor);
    colorText = FlipRedBlue(o.TechnoTextColor);
    colorBMP = FlipRedBlue(o.TechnoBMPColor);

    cFading = o.TechnoFading;
    trFrameDelay = clampTo(PositionFromFrameDelay(o.TechnoFrameDelay), kFrameDelay);
    trSpeed = clampTo(o.TechnoSpeed, kSpeed);
    cTechnoScroll = o.TechnoScrolling;
    cTextDelay = TextDelayText(o.TechnoTextDelay, m_decimal);

    // The slider counts tenths of a second: 2500 ms shows as 25, and OK multiplies by 100 again.
    trDDTextDelay = clampTo(o.DDTextDelay / 100, kDDText);
    trDDCharDelay = clampTo(o.DDCharDelay, kDDChar);
    cDDFile = pageIndex(DDFileItems, o.DDDir, o.DD);
    cDDAutomatic = o.DDBGRDelay != 0;
    cDDBGRDelay = intervalIndex(o.DDBGRDelay);

    tVegasFaktor = clampTo(o.VegasFaktor, kVegas);

    // Slider steps 1 to 10 stand for 0 to 450 ms in steps of 50, so that the lowest step means no
    // delay: 0 gives 1 and 100 gives 3. OK reverses this with 3 * 50 - 50 = 100.
    trAirCharDelay = clampTo((o.AirCharDelay + 50) / 50, kAirChar);
    trAirBDelay = clampTo(o.AirBDelay, kAirB);
    trAirPause = clampTo(o.AirMainPause, kAirPause);
    cAirFile = pageIndex(AirFileItems, o.AirDir, o.Air);
    cAirAutomatic = o.AirBGRDelay != 0;
    cAirBGRDelay = intervalIndex(o.AirBGRDelay);

    bSpeech = o.Sprachausgabe;
    cMusic = o.Musik;
    MP3DirChange(o.GetMP3Dir());
    MP3Info = titleCountText();

    S3DVSchrift = fontItem(o.S3DVSchrift);
    S3DBSchrift = fontItem(o.S3DBSchrift);
    S3DB = FlipRedBlue(o.S3DBColor);
    S3DT = FlipRedBlue(o.S3DTColor);
}

// An unticked box or a missing selection gives 0, the stored value for never changing the page.
// The index is tested before it is used because -1 is a normal state of the list.
int SuperSettingsModel::intervalSeconds(bool Checked, int Index) const
{
    if (!Checked || Index < 0 || Index >= IntervalItems.size())
        return 0;
    return IntervalSeconds(IntervalItems[Index]);
}

// The music folder is checked before anything is written, so a refusal leaves the settings as they
// were. An empty folder text skips the check and keeps the player's folder. Nothing is saved here;
// the setters only mark changes, and FormDestroy saves them.
bool SuperSettingsModel::OK()
{
    TSuperOptions &o = m_options;
    if (!MP3Dir.isEmpty()) {
        if (!path::folderExists(MP3Dir)) {
            ShowMessageBox(QStringLiteral("MP3-Verzeichnis existiert nicht!"), qor::MB_ICONSTOP);
            return false;
        }
        o.SetMP3Dir(MP3Dir);
    }
    o.SetTechnoPhotoDir(eTechnoDir);
    // The volume slider and the title test act on the player directly, past the setters. Comparing
    // with the values noted by FormCreate is what gets those changes saved.
    if ((Music && Music->GetVolume() != SavedVolume) || o.GetMP3Dir() != SavedMP3Dir)
        o.Modified = true;

    o.SetKlassikFaktor(TrackBar);
    // A stored font that is not installed selects nothing, or the face that draws it: either way it
    // stays as it is, so that the same settings keep their names where the font is installed.
    auto font = [this](const QString &selected, const QString &stored) {
        // The comparison runs against what fontItem shows for the stored name, not against the
        // name itself. If a stored name is listed under its substitute face and that face is still
        // selected, the stored name is kept; only a different selection replaces it.
        return selected.isEmpty() || selected == fontItem(stored) ? stored : selected;
    };
    o.SetSchrift(font(Schriften, o.Schrift));
    o.SetSchwarzWeiss(cKlassikBW);
    o.SetOhneHintergrund(cKlassikNoBGR);

    o.SetFaktor(trPause);
    o.SetTextDelay(trTextDelay);
    o.SetMadness(trMadness);
    o.SetTarvikBGRColor(TarvikBGR);
    o.SetTarvikTXTColor(TarvikTXT);

    o.SetTechnoTransparenz(trTransparenz);
    o.SetTechnoRand(trRand);
    o.SetTechnoSchrift(font(TechnoSchriften, o.TechnoSchrift));
    o.SetTechnoMode(TransparenzModus);
    o.SetTechnoBGRColor(FlipRedBlue(colorBGR));
    o.SetTechnoTextColor(FlipRedBlue(colorText));
    o.SetTechnoBMPColor(FlipRedBlue(colorBMP));

    o.SetTechnoFading(cFading);
    o.SetTechnoFrameDelay(FrameDelayFromPosition(trFrameDelay));
    o.SetTechnoSpeed(trSpeed);
    o.SetTechnoScrolling(cTechnoScroll);
    o.SetTechnoTextDelay(TextDelayFromText(cTextDelay, m_decimal));

    o.SetDDTextDelay(trDDTextDelay * 100);
    o.SetDDCharDelay(trDDCharDelay);
    // Index 0 and anything outside the list store an empty name, which means a random page.
    o.SetDD(cDDFile > 0 && cDDFile < DDFileItems.size() ? DDFileItems[cDDFile] : QString());
    o.SetDDBGRDelay(intervalSeconds(cDDAutomatic, cDDBGRDelay));

    o.SetVegasFaktor(tVegasFaktor);

    o.SetAirCharDelay(trAirCharDelay * 50 - 50);
    o.SetAirBDelay(trAirBDelay);
    o.SetAirMainPause(trAirPause);
    o.SetAir(cAirFile > 0 && cAirFile < AirFileItems.size() ? AirFileItems[cAirFile] : QString());
    o.SetAirBGRDelay(intervalSeconds(cAirAutomatic, cAirBGRDelay));

    o.SetSprachausgabe(bSpeech);
    o.SetMusik(cMusic);

    o.SetS3DVSchrift(font(S3DVSchrift, o.S3DVSchrift));
    o.SetS3DBSchrift(font(S3DBSchrift, o.S3DBSchrift));
    o.SetS3DBColor(FlipRedBlue(S3DB));
    o.SetS3DTColor(FlipRedBlue(S3DT));
    return true;
}

// Restores the player only. A reset to the defaults stays in effect, and Modified is not cleared,
// so FormDestroy still saves it.
void SuperSettingsModel::Cancel()
{
    if (!Music)
        return;
    Music->SetVolume(SavedVolume);
    // With no folder noted at the start there is nothing to go back to, and the current one stays.
    if (!SavedMP3Dir.isEmpty())
        Music->SetFolder(SavedMP3Dir);
}

void SuperSettingsModel::btnDefaultClick()
{
    // The defaults go straight into the live settings, so the controls have to be refilled from
    // them. The volume slider needs no update because the defaults leave the volume alone.
    m_options.SetDefaults();
    FillFromSettings();
}

void SuperSettingsModel::FormDestroy()
{
    if (Music)
        Music->Stop();
    m_options.SaveIfModified();
}

// Heard at once: slider 24 sets level 0 and slider 0 sets level -24. Modified is not set here; OK
// notices the change by comparing levels.
void SuperSettingsModel::VolumeChange(int Position)
{
    Volume = clampTo(Position, kVolume);
    if (Music)
        Music->SetVolume(Volume - 24);
}

void SuperSettingsModel::ChooseMP3()
{
    qor::FileDialogOptions dialog;
    dialog.filter = QStringLiteral("MP3-Dateien|*.MP3");
    dialog.initialFolder = MP3Dir.isEmpty() ? ProgramDir : MP3Dir;
    // A folder is chosen by picking files in it: only the folder of the first file counts, and a
    // cancelled dialog changes nothing.
    const QStringList chosen = qor::ui().openFiles(dialog);
    if (chosen.isEmpty())
        return;
    MP3DirChange(path::folderOf(chosen.first()));
    m_options.SetMP3Dir(MP3Dir);
    // A refused folder leaves the player where it was: show where that is.
    if (path::withTrailingBackslash(MP3Dir) != m_options.GetMP3Dir())
        MP3DirChange(m_options.GetMP3Dir());
    MP3Info = titleCountText();
}

void SuperSettingsModel::MP3TestClick()
{
    if (!Music)
        return;
    // The player gets the folder shown in the dialog before its titles are counted, so the test
    // uses that folder even before OK; Cancel sets the old one again.
    Music->SetFolder(MP3Dir);
    if (Music->TitleCount() == 0) {
        MP3Info = QStringLiteral("Keine MP3-Dateien gefunden!");
        return;
    }
    // The same button starts and stops: the result tells whether a title is playing now, and the
    // caption names what the next click will do.
    if (Music->TogglePlay()) {
        MP3TestCaption = QStringLiteral("Stop");
        MP3Info = path::fileNameOf(Music->CurrentTitle());
    } else {
        MP3TestCaption = QStringLiteral("Testen");
        MP3Info = QString::number(Music->TitleCount()) + QStringLiteral(" MP3-Dateien");
    }
}

void SuperSettingsModel::Button5Click()
{
    qor::FileDialogOptions dialog;
    dialog.filter = QStringLiteral("Bilder (800 x 534 Pixel - JPG/BMP)|*.JPG;*.BMP");
    dialog.initialFolder = eTechnoDir.isEmpty() ? ProgramDir : eTechnoDir;
    const QStringList chosen = qor::ui().openFiles(dialog);
    if (!chosen.isEmpty())
        eTechnoDir = path::folderOf(chosen.first());
}

void SuperSettingsModel::MP3DirChange(const QString &Text)
{
    MP3Dir = Text;
    MP3TestEnabled = !MP3Dir.isEmpty();
}

void SuperSettingsModel::cDDAutomaticClick(bool Airport, bool Checked)
{
    (Airport ? cAirAutomatic : cDDAutomatic) = Checked;
    int &interval = Airport ? cAirBGRDelay : cDDBGRDelay;
    // Ticking the box with nothing selected picks "30 Sekunden"; otherwise intervalSeconds would
    // return 0 and the page would never change. Unticking keeps the selection, so ticking again
    // brings it back.
    if (Checked && interval < 0)
        interval = 0;
}

// Moving this slider selects the hard cut, while trSpeedChange selects fading, so the slider moved
// last decides the mode. FillFromSettings assigns the fields directly and leaves the stored mode
// intact.
void SuperSettingsModel::trFrameDelayChange(int Position)
{
    trFrameDelay = clampTo(Position, kFrameDelay);
    cFading = false;
}

void SuperSettingsModel::trSpeedChange(int Position)
{
    trSpeed = clampTo(Position, kSpeed);
    cFading = true;
}

bool SuperSettingsModel::SelectColor(int &Field)
{
    const std::optional<quint32> chosen = qor::ui().chooseColor(quint32(Field));
    if (!chosen)
        return false;
    // Only the three colour bytes are kept. A cancelled dialog leaves the field unchanged.
    Field = int(*chosen & 0xFFFFFF);
    return true;
}

QString SuperSettingsModel::lDDText() const
{
    return general(trDDTextDelay / 10.0, m_decimal) + QStringLiteral(" s");
}

QString SuperSettingsModel::PreviewMarkup(int PreviewHeight) const
{
    // The colour fields are flipped to red-green-blue order because the markup expects its colours
    // that way.
    QString markup = QStringLiteral("<body bgcolor=") + hexColour(FlipRedBlue(colorBGR)) +
                     QStringLiteral(" text=") + hexColour(FlipRedBlue(colorText)) + u'>';
    const QString picture = eTechnoDir + QStringLiteral("vorschau.jpg");
    if (path::fileExists(picture))
        markup += QStringLiteral("<box coords=0,0,160>") +
                  QStringLiteral("<img src=\"%1\" color=%2 mode=%3 transparent=%4>")
                      .arg(picture, hexColour(FlipRedBlue(colorBMP)))
                      .arg(TransparenzModus)
                      .arg(trTransparenz * 255 / 100);
    // Scales the border from the 534-pixel picture height to the preview: height 100 and border
    // 200 give 100 * 200 / 534 = 37. A border that rounds down to 0 draws no bars.
    const int h = PreviewHeight * trRand / 534;
    if (h > 0)
        markup += QStringLiteral("<box coords=0,0,160,%1 color=#0 top>").arg(h) +
                  QStringLiteral("<box coords=0,%1,160,%2 color=#0 top>").arg(100 - h).arg(h);
    // When the stored font is not in the list nothing is selected, so its stored name is used
    // instead, with courier new as the fallback face.
    const QString font = TechnoSchriften.isEmpty() ? m_options.TechnoSchrift : TechnoSchriften;
    markup += QStringLiteral("<box coords=0,40,160 align=m><font face=\"") + font +
              QStringLiteral(", courier new\" size=2>*qor techno");
    return markup;
}
