/*
 * Backs the vocabulary trainer's settings page: it passes choices on to the settings, turns
 * library entries into rows, counts and captions, and draws the score histogram. The constructor
 * saves the settings before anything can change them, and Cancel loads them again. Between the
 * two, each setter writes straight to the settings, while the admitted counts are asked of the
 * library afresh on every call. The order of questioning and the words per round are coupled, so a
 * change of the first readjusts the slider of the second.
 */
#include "trainer/trainingsettingsmodel.h"

#include "coursedata/currentuser.h"
#include "platform/clock.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/voceinstellungen.h"

#include <QColor>
#include <QPainter>
#include <algorithm>

namespace {

// Scores run from -100 to 100; adding the limit turns a score into a histogram column, so score 0
// stands in column 100.
constexpr int ScoreLimit = 100;

// The position is the Tag of the caption and also the index into WortartCounts, so the order must
// not change.
const char16_t *const WortartCaptions[TrainingSettingsModel::WordClasses] = {
    u"Nomen",        u"Verben",        u"Adjektive", u"kl. Wörter",
    u"Rw. mit Verb", u"Rw. ohne Verb", u"Adverbien", u"Präpositionen",
};

bool randomOrder(const TVocEinstellungen &s)
{
    // 0 and 1 are the fixed directions; SetRichtung lets through only one other value, 2.
    return s.Richtung != 0 && s.Richtung != 1;
}

// A bound field's number; a text that is no number counts as the lowest score.
int boundOf(const QString &text)
{
    // "250" gives 100, but a number too long for an int fails to parse and gives -100, like "abc".
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return std::clamp(ok ? value : -ScoreLimit, -ScoreLimit, ScoreLimit);
}

// A sign alone is a number still being typed.
bool incompleteBound(const QString &text)
{
    return text.isEmpty() || text == u"-" || text == u"+";
}

} // namespace

TrainingSettingsModel::TrainingSettingsModel(TTrainerBibliothek &library)
    : Library(library), Settings(*library.Einstellungen)
{
    // Must come before UpdateProRundeSlider below, which may already write a new ProRunde to the
    // settings.
    Settings.Save();
    LoggedIn = qor::isLoggedIn();
    if (LoggedIn)
        Library.UpdateScores();
    EntryCount = Library.VocCount(false);
    // The remainder keeps the index inside the array: a class equal to WordClasses is counted
    // under 0.
    for (int i = 0; i < EntryCount; ++i)
        ++WortartCounts[size_t(Library.Items[i].Wortart % WordClasses)];
    WertVon = QString::number(Settings.MinScore);
    WertBis = QString::number(Settings.MaxScore);
    ProRunde.Position = std::clamp(Settings.ProRunde, ProRunde.Min, ProRunde.Max);
    UpdateProRundeSlider();
}

QString TrainingSettingsModel::Title() const
{
    return QStringLiteral(u"*qor französisch - Einstellungen für den Vokabeltrainer");
}

QString TrainingSettingsModel::HistogramCaption() const
{
    if (!LoggedIn)
        return QStringLiteral("Werte-Histogramm:");
    return QStringLiteral("Werte-Histogramm: (Durchschnitt: %1%)").arg(Library.AverageScore);
}

QString TrainingSettingsModel::WortartCaption(int Tag) const
{
    if (Tag < 0 || Tag >= WordClasses)
        return {};
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromUtf16(WortartCaptions[Tag]))
        .arg(WortartCounts[size_t(Tag)]);
}

QString TrainingSettingsModel::MultipleChoiceText() const
{
    // Shares its percentage with TypingText: a setting of 30 reads "Multiple Choice 30%" here and
    // "70% Eintippen" there.
    return QStringLiteral("Multiple Choice %1%").arg(Settings.MultipleChoice);
}

QString TrainingSettingsModel::TypingText() const
{
    return QStringLiteral("%1% Eintippen").arg(100 - Settings.MultipleChoice);
}

QString TrainingSettingsModel::RowWord(int Row) const
{
    if (Row < 0 || Row >= EntryCount)
        return {};
    return u' ' + Library.Items[Row].Vokabel;
}

QString TrainingSettingsModel::RowScore(int Row) const
{
    if (!LoggedIn || Row < 0 || Row >= EntryCount)
        return {};
    return QStringLiteral("%1%").arg(Library.Items[Row].Score);
}

bool TrainingSettingsModel::RowAdmitted(int Row) const
{
    // The range is tested first, so IsEligible is never asked about a row outside the list.
    return Row >= 0 && Row < EntryCount && Library.IsEligible(Row);
}

int TrainingSettingsModel::RowPicture(int Row) const
{
    if (Row < 0 || Row >= EntryCount)
        return 0;
    // Two bits make the picture number: 0 and 1 for German first, 2 and 3 otherwise, the odd one
    // of each pair for an admitted entry.
    return (Library.Items[Row].Deutsch ? 0 : 2) + (RowAdmitted(Row) ? 1 : 0);
}

int TrainingSettingsModel::AdmittedCount() const
{
    int n = 0;
    for (int i = 0; i < EntryCount; ++i)
        if (Library.IsEligible(i))
            ++n;
    return n;
}

bool TrainingSettingsModel::Usable() const
{
    const int admitted = AdmittedCount();
    // Random order needs enough admitted words to fill a round: 15 admitted with ProRunde 20 will
    // not do, though in a fixed direction a single one is enough.
    return admitted > 0 && (!randomOrder(Settings) || admitted >= Settings.ProRunde);
}

QString TrainingSettingsModel::InfoText() const
{
    return QStringLiteral("%1/%2 Vokabeln aktiv").arg(AdmittedCount()).arg(EntryCount);
}

void TrainingSettingsModel::SetRichtung(int Index)
{
    // Clamped before the cast, since -1 would otherwise become 255.
    Settings.SetRichtung(quint8(std::clamp(Index, 0, 2)));
    UpdateProRundeSlider();
}

void TrainingSettingsModel::SetSprache(int Index)
{
    Settings.SetSprache(quint8(std::clamp(Index, 0, 2)));
}

void TrainingSettingsModel::SetWortart(int Tag, bool Checked)
{
    if (Tag >= 0 && Tag < WordClasses)
        Settings.SetWortart(Tag, Checked);
}

void TrainingSettingsModel::SetNichtZuSchwer(int Tag, bool Checked)
{
    Settings.SetNichtZuSchwer(Tag, Checked);
}

void TrainingSettingsModel::SetKontext(bool Checked)
{
    Settings.SetKontext(Checked);
}

void TrainingSettingsModel::SetMultipleChoice(int Position)
{
    Settings.SetMultipleChoice(std::clamp(Position, 0, 100));
}

void TrainingSettingsModel::SetProRundePosition(int Position)
{
    ProRunde.Position = std::clamp(Position, ProRunde.Min, ProRunde.Max);
    Settings.SetProRunde(ProRunde.Position);
}

void TrainingSettingsModel::UpdateProRundeSlider()
{
    ProRunde.Enabled = EntryCount > 0 && randomOrder(Settings);
    // Words per round count only in the random order: the idle slider leaves them alone.
    if (!ProRunde.Enabled)
        return;
    ProRunde.Min = SmallestProRunde;
    // A small library still gets a maximum above SmallestProRunde, so the slider can move, unless
    // LargestProRunde caps it.
    ProRunde.Max = std::min(std::max(EntryCount, SmallestProRunde + 1), LargestProRunde);
    // Fits the stored number into the new range and writes it back: with a maximum of 30, a stored
    // 50 becomes 30 in the settings too.
    SetProRundePosition(Settings.ProRunde);
}

// True only when the bounds in the settings changed. Unfinished input is kept as typed and leaves
// the settings alone, so that "-" can grow into "-50".
bool TrainingSettingsModel::SetScoreTexts(const QString &Von, const QString &Bis)
{
    WertVon = Von;
    WertBis = Bis;
    if (incompleteBound(Von) || incompleteBound(Bis))
        return false;
    const int von = boundOf(Von);
    const int bis = boundOf(Bis);
    // The fields may be filled in either order: "80" and "20" give MinScore 20 and MaxScore 80.
    const int low = std::min(von, bis);
    const int high = std::max(von, bis);
    const bool changed = low != Settings.MinScore || high != Settings.MaxScore;
    if (changed) {
        Settings.SetMinScore(low);
        Settings.SetMaxScore(high);
        ScoreExplanation = ExplanationFor(low, high);
    }
    // Each field keeps its own value, so typing "80" then "20" leaves them as typed.
    if (Von != QString::number(von))
        WertVon = QString::number(von);
    // Only text that differs from its number's plain form is replaced: "+5" becomes "5" and "250"
    // becomes "100".
    if (Bis != QString::number(bis))
        WertBis = QString::number(bis);
    return changed;
}

// Expects MinScore not above MaxScore. The two extreme cases come first because the general tests
// for both negative or both positive would catch them too.
QString TrainingSettingsModel::ExplanationFor(int MinScore, int MaxScore)
{
    if (MinScore == -100 && MaxScore == -100)
        return QStringLiteral(
            u"Es können nur Vokabeln abgefragt werden, die die letzten 5 Mal falsch gemacht "
            u"wurden. Dies dürfte kaum sinnvoll sein.");
    if (MinScore == 100 && MaxScore == 100)
        return QStringLiteral(
            u"Es können nur Vokabeln abgefragt werden, die die letzten 5 Mal richtig gemacht "
            u"wurden. Dies dürfte kaum sinnvoll sein.");
    if (MinScore < 0 && MaxScore < 0)
        return QStringLiteral(
            u"Es werden nur Vokabeln abgefragt, die schon falsch gemacht wurden, aber keine "
            u"neuen Vokabeln.");
    if (MinScore < 0 && MaxScore == 0)
        return QStringLiteral(
            u"Es werden nur Vokabeln abgefragt, die entweder neu sind oder überwiegend falsch "
            u"gemacht wurden.");
    if (MinScore > 0 && MaxScore > 0)
        return QStringLiteral(
            u"Es werden nur Vokabeln abgefragt, die überwiegend richtig gemacht wurden, aber "
            u"keine neuen Vokabeln.");
    if (MinScore == 0 && MaxScore > 0)
        return QStringLiteral(
            u"Es werden nur Vokabeln abgefragt, die entweder neu sind oder überwiegend richtig "
            u"waren.");
    if (MinScore == -100 && MaxScore == 100)
        return QStringLiteral(u"Es werden alle Vokabeln abgefragt. Der Grenzwert ist inaktiv.");
    // Ranges such as -50 to 50, or 0 to 0, get no explanation.
    return {};
}

void TrainingSettingsModel::Cancel()
{
    // Only the settings are reloaded; the bound texts and the slider position stay as they are.
    Settings.Load();
}

QImage TrainingSettingsModel::Histogram() const
{
    if (!LoggedIn)
        return {};
    QImage image(HistogramWidth, HistogramHeight, QImage::Format_RGB32);
    image.fill(QColor(102, 102, 102));
    QPainter painter(&image);
    // Bounds become columns: -20 to 50 covers columns 80 to 150, both included, hence the + 1 in
    // the width.
    const int low = std::clamp(Settings.MinScore, -ScoreLimit, ScoreLimit) + ScoreLimit;
    const int high = std::clamp(Settings.MaxScore, -ScoreLimit, ScoreLimit) + ScoreLimit;
    if (high >= low)
        painter.fillRect(low, 0, high - low + 1, HistogramHeight, QColor(34, 136, 0));
    // The zero line is painted over the band of admitted scores, and the bars over both.
    painter.fillRect(ScoreLimit, 0, 1, HistogramHeight, QColor(153, 153, 153));
    if (EntryCount > 0) {
        for (int x = 0; x < HistogramWidth; ++x) {
            const int count = Library.Histogram[size_t(x)];
            if (count <= 0)
                continue;
            // Bars are scaled to the whole library, not to the tallest bar: 5 of 50 entries fill a
            // tenth of the height. The check on EntryCount keeps the divisor above zero.
            const int height = std::min(MulDiv(count, HistogramHeight, EntryCount), HistogramHeight);
            painter.fillRect(x, HistogramHeight - height, 1, height, Qt::white);
        }
    }
    return image;
}
