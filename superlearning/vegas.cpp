#include "superlearning/vegas.h"

#include "coursedata/bibliothek.h"
#include "coursedata/superlearningsupply.h"
#include "coursedata/texthelpers.h"
#include "engine/pagedocument.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "superlearning/highscores.h"
#include "superlearning/superoptions.h"

#include <QFontMetrics>
#include <QPainter>
#include <exception>
#include <iterator>

namespace qor {

namespace {

struct Verdict
{
    const char16_t *upper;
    const char16_t *lower;
};

const Verdict WrongVerdicts[] = {
    {u"LEIDER", u"FALSCH!"},  {u"WIE", u"SCHADE!"},   {u"WOHL", u"KAUM!"},   {u"DAS TUT", u"WEH!!"},
    {u"VERSCHONE", u"MICH!"}, {u"VOLL", u"DANEBEN!"}, {u"BITTE", u"NICHT!"},
};

const Verdict RightVerdicts[] = {
    {u"SEHR", u"GUT!"},
    {u"WEITER", u"SO!"},
    {u"MEHR", u"DAVON!"},
    {u"WIRKLICH", u"BEEINDRUCKEND!"},
    {u"NICHT", u"SCHLECHT!"},
    {u"SEHR", u"SCHÖN!"},
    {u"DAS WAR", u"HERVORRAGEND!"},
};

QColor colourOf(const QString &Claim)
{
    const uint rgb = Claim.mid(1).toUInt(nullptr, 16);
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

TVegasList readVegasPairs(QByteArrayView Bytes)
{
    TVegasList pairs;
    for (const QString &line : textLines(fromCp1252(Bytes))) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        TVegasItem item;
        item.Word = line.left(tab).trimmed();
        const QString rest = line.mid(tab + 1);
        const qsizetype second = rest.indexOf(u'\t');
        item.Meaning = (second < 0 ? rest : rest.left(second)).trimmed();
        if (second >= 0)
            item.Extra = rest.mid(second + 1).trimmed();
        // A dot alone names no false word.
        if (item.Extra == QLatin1String("."))
            item.Extra.clear();
        if (item.Word.isEmpty() || item.Meaning.isEmpty())
            continue;
        pairs.append(item);
    }
    return pairs;
}

bool isColourClaim(const QString &Text)
{
    if (Text.size() != 7 || Text[0] != u'#')
        return false;
    for (qsizetype i = 1; i < Text.size(); ++i) {
        const char16_t c = Text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

TVegas::TVegas(const QString &PlayerName) : PlayerName(PlayerName)
{
    if (SuperOptions && SuperOptions->VegasFaktor > 0)
        VegasFaktor = SuperOptions->VegasFaktor;
}

TVegas::~TVegas() = default;

QStringList TVegas::MeaningParts(const QString &Meanings)
{
    QStringList parts;
    for (QString part : Meanings.split(u';')) {
        const qsizetype open = part.indexOf(u'[');
        if (open >= 0) {
            const qsizetype close = part.indexOf(u']', open);
            part.remove(open, close < 0 ? part.size() - open : close - open + 1);
        }
        part = part.trimmed();
        // "Katze;" would otherwise show an empty meaning now and then.
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts;
}

QColor TVegas::BlendToWhite(const QColor &Base, int F)
{
    const auto channel = [F](int base) { return base + F * (255 - base) / 256; };
    return QColor(channel(Base.red()), channel(Base.green()), channel(Base.blue()));
}

QColor TVegas::BlendFromWhite(const QColor &Tint, int Alpha)
{
    const auto channel = [Alpha](int tint) { return 255 + Alpha * (tint - 255) / 256; };
    return QColor(channel(Tint.red()), channel(Tint.green()), channel(Tint.blue()));
}

int TVegas::Scaled(int Nominal) const
{
    const int scaled = MulDiv(Nominal, 100, VegasFaktor > 0 ? VegasFaktor : 100);
    return scaled < 0 ? Nominal : scaled;
}

void TVegas::Wait(int Milliseconds)
{
    // The fades run to their end whatever happens; the caller looks at the stop flag afterwards.
    static const bool never = false;
    PresentationWait(Milliseconds, never, [this] { Page->ProcessMessages(); });
}

void TVegas::Run()
{
    if (!Page || m_running)
        return;
    m_running = true;
    // Cleared first: loading the page pumps events and a damaged highscore file is told in a message
    // box; a stop meanwhile counts.
    StopRequested = false;
    Page->LoadPage(StartPage);
    LoadExtraPairs();
    Page->ProcessMessages();
    Highscores = std::make_unique<THighscores>(
        Page->Document().XPath + QStringLiteral("LV") + QStringLiteral("F") + QStringLiteral(".x"), GameName);
    Fonts.clear();
    for (const QString &name : FontNames)
        if (Page->FontInstalled(name))
            Fonts.append(name);
    Drawing = false;
    BaseColour = Qt::black;
    Energy = 100;
    Score = 0;
    WrongStreak = 0;
    ClaimAllowed = true;
    Claimed = false;
    Recent.clear();
    DrawStatusLine();
    for (int round = 1;; ++round) {
        BaseColour = Qt::black;
        ShowTitle(QStringLiteral("ROUND ") + QString::number(round), QStringLiteral("GET READY!"));
        if (!StopRequested)
            PlayRound();
        if (StopRequested || Energy <= 0)
            break;
    }
    Highscores->AddScore(Score, PlayerName);
    FillHighscorePage(*Highscores, Page->Document());
    // Freeing the list saves it; a file that cannot be written is told there.
    Highscores.reset();
    BaseColour = Qt::black;
    if (Energy > 0) {
        ShowTitle(QStringLiteral("BYE BYE"), QStringLiteral("SCORE ") + QString::number(Score));
        Page->LoadPage(HighscorePage);
    } else {
        ShowTitle(QStringLiteral("TIME UP"), QStringLiteral("GAME OVER"));
        Page->LoadPage(AgainPage);
    }
    Fonts.clear();
    m_running = false;
}

void TVegas::LoadExtraPairs()
{
    ExtraPairs.clear();
    try {
        if (const auto bytes = files::tryRead(Page->Document().XPath + PairsFile))
            ExtraPairs = readVegasPairs(*bytes);
    } catch (const std::exception &) {
        // The game goes on with the library's pairs only.
    }
}

void TVegas::Claim()
{
    // Only a pair on the screen can be claimed: the round's title and a verdict are no pairs.
    if (m_running && m_pairShown && ClaimAllowed)
        Claimed = true;
}

void TVegas::ShowTitle(const QString &Upper, const QString &Lower)
{
    FadeIn(&Upper, &Lower, 500);
    Hold(3000);
    FadeOut(500);
}

void TVegas::PlayRound()
{
    ClaimNumber = 1;
    Claimed = false;
    do {
        BaseColour = Qt::black;
        if (!NextPair())
            break;
        m_pairShown = true;
        if (!StopRequested)
            FadeIn(nullptr, nullptr, 500);
        Drain();
        if (!StopRequested)
            Hold(1000);
        Drain();
        if (Claimed && !StopRequested)
            Judge();
        if (!StopRequested) {
            FadeOut(500);
            if (Claimed)
                Judge();
        }
        m_pairShown = false;
        Page->ProcessMessages();
    } while (!StopRequested && Energy > 0 && ClaimNumber <= ClaimsPerRound);
    m_pairShown = false;
}

bool TVegas::DrawEntry()
{
    SuperlearningSupply *supply = superlearningSupply();
    if (!supply)
        return false;
    const TVocAufgabe *task = nullptr;
    // Fewer distinct words than the recent list holds (two entries of one word) would make the
    // search endless: after MaxDraws a word shown lately comes again.
    for (int draw = 0; draw < MaxDraws; ++draw) {
        if (!supply->FillChoices(0, true))
            return false;
        task = supply->Task(0);
        if (!task)
            return false;
        if (!Recent.contains(task->Vokabel.Vokabel))
            break;
    }
    Recent.append(task->Vokabel.Vokabel);
    if (Recent.size() >= IntMin(RecentMax, supply->EligibleCount()))
        Recent.removeFirst();
    return true;
}

bool TVegas::NextPair()
{
    if (!DrawEntry()) {
        // Nothing can be drawn: the game ends as if the learner had left.
        StopRequested = true;
        return false;
    }
    const TVocAufgabe &task = *superlearningSupply()->Task(0);
    Word = task.Vokabel.Vokabel;
    FromLibrary = true;
    bool right;
    if (WrongStreak >= 4)
        right = true;
    else if (WrongStreak == 3)
        right = random(4) != 0;
    else
        right = random(2) == 0;
    if (right) {
        Choice = 0;
        WrongStreak = 0;
    } else {
        Choice = 1 + random(5);
        ++WrongStreak;
        // An alternative without a meaning (a small library) cannot stand for a wrong pair: the
        // next one with a meaning does; without any the pair is right.
        int found = 0;
        for (int k = 0; k < 5 && !found; ++k) {
            const int c = 1 + (Choice - 1 + k) % 5;
            if (!task.Auswahl[size_t(c)].Bedeutung[0].trimmed().isEmpty())
                found = c;
        }
        Choice = found;
        if (!found)
            WrongStreak = 0;
    }
    const TVokabel &shown = task.Auswahl[size_t(Choice)];
    QString meanings = shown.Bedeutung[0];
    if (!shown.Bedeutung[1].isEmpty())
        meanings += QStringLiteral("; ") + shown.Bedeutung[1];
    const QStringList parts = MeaningParts(meanings);
    Meaning = parts.isEmpty() ? meanings.trimmed() : parts[random(int(parts.size()))];
    if (!ExtraPairs.isEmpty() && random(10) == 0)
        PickExtraPair();
    ColourTint = isColourClaim(Meaning) ? colourOf(Meaning) : QColor(Qt::black);
    return true;
}

void TVegas::PickExtraPair()
{
    const int i = random(int(ExtraPairs.size()));
    const TVegasItem &item = ExtraPairs[i];
    Word = item.Word;
    Meaning = item.Meaning;
    Choice = 0;
    FromLibrary = false;
    if (random(2) != 0)
        return;
    // Any other pair lends its meaning, so that short files have wrong pairs too; a meaning equal
    // to this pair's own would be no wrong one.
    QList<int> others;
    for (int j = 0; j < ExtraPairs.size(); ++j)
        if (j != i && ExtraPairs[j].Meaning.compare(item.Meaning, Qt::CaseInsensitive) != 0)
            others.append(j);
    const bool useExtra = !item.Extra.isEmpty() && (others.isEmpty() || random(2) == 0);
    if (useExtra) {
        if (item.Extra.startsWith(u'.'))
            Word = item.Extra.mid(1);
        else
            Meaning = item.Extra;
    } else if (!others.isEmpty()) {
        Meaning = ExtraPairs[others[random(int(others.size()))]].Meaning;
    } else {
        return; // nothing to make it wrong with: it stays right
    }
    Choice = 1;
}

void TVegas::FadeIn(const QString *Upper, const QString *Lower, int Nominal)
{
    if (Upper)
        Word = *Upper;
    if (Lower)
        Meaning = *Lower;
    RandomFont();
    Fade(true, Nominal);
}

void TVegas::FadeOut(int Nominal)
{
    Fade(false, Nominal);
}

void TVegas::Fade(bool In, int Nominal)
{
    Claimed = false;
    const int duration = Scaled(Nominal);
    const quint32 start = timeGetTime();
    int lastF = -1;
    QColor lastColour;
    for (;;) {
        const int elapsed = int(qMin<quint32>(timeGetTime() - start, quint32(duration)));
        const int step = duration > 0 ? MulDiv(255, elapsed, duration) : 255;
        const int f = In ? 255 - step : step;
        // Claims open again half way into a pair; a verdict fading out takes none (it would
        // judge the same pair twice).
        if (In && f < 128)
            ClaimAllowed = true;
        const QColor colour = BlendToWhite(BaseColour, f);
        if (colour != lastColour || f != lastF) {
            lastColour = colour;
            lastF = f;
            TextColour = colour;
            TintAlpha = 255 - f;
            DrawLine(WordRect, Word);
            Page->ProcessMessages();
            DrawLine(MeaningRect, Meaning);
        }
        // The last frame is drawn at the end of the time, so the texts stand complete (or gone).
        if (elapsed >= duration || Claimed)
            break;
        Wait(qMin(SliceMs, duration - elapsed));
    }
}

void TVegas::Hold(int Nominal)
{
    bool over = Claimed || StopRequested;
    PresentationWait(Scaled(Nominal), over, [this, &over] {
        Page->ProcessMessages();
        over = Claimed || StopRequested;
    });
}

void TVegas::Drain()
{
    if (Energy > 0) {
        --Energy;
        DrawStatusLine();
    }
}

void TVegas::Judge()
{
    Claimed = false;
    ClaimAllowed = false;
    m_pairShown = false;
    const bool right = Choice == 0;
    if (!right) {
        BaseColour = TextColour = WrongColour;
        const Verdict &v = WrongVerdicts[random(int(std::size(WrongVerdicts)))];
        Word = QString::fromUtf16(v.upper);
        Meaning = QString::fromUtf16(v.lower);
        DrawLine(WordRect, Word);
        DrawLine(MeaningRect, Meaning);
        ++ClaimNumber;
        Energy = qMax(0, Energy - 12);
        DrawStatusLine();
    } else {
        Energy = qMin(100, Energy + 6);
        ++Score;
        DrawStatusLine();
        BaseColour = TextColour = Qt::black;
        const Verdict &v = RightVerdicts[random(int(std::size(RightVerdicts)))];
        Word = QString::fromUtf16(v.upper);
        Meaning = QString::fromUtf16(v.lower);
        DrawLine(WordRect, Word);
        DrawLine(MeaningRect, Meaning);
        ++ClaimNumber;
    }
    // A pair from the extra file has no entry of its own: slot 0 holds one that was not shown.
    if (FromLibrary && Page->LoggedIn())
        Page->RecordResult(right ? 8 : -8);
    Hold(1000);
}

void TVegas::RandomFont()
{
    if (Fonts.isEmpty()) {
        // None of the faces installed: the application's font.
        ClaimFont = QFont();
        ClaimFont.setPixelSize(pointsToPixels(FontPoints));
        return;
    }
    const QString &name = Fonts[random(int(Fonts.size()))];
    const bool bold = name == QLatin1String("Arial") || name == QLatin1String("Courier new");
    ClaimFont = pointFont(name, FontPoints, bold);
}

void TVegas::DrawLine(const QRect &Rect, const QString &Text)
{
    {
        QPainter p(&Page->BackBuffer());
        p.fillRect(Rect, Qt::white);
        if (isColourClaim(Text)) {
            p.fillRect(Rect.adjusted(120, 40, -120, -40), BlendFromWhite(colourOf(Text), TintAlpha));
        } else if (!Text.isEmpty()) {
            Drawing = true;
            QFont font = ClaimFont;
            int points = FontPoints;
            int left = 0;
            // Smaller until the text keeps its margins; a text that never fits stops shrinking.
            for (;;) {
                font.setPixelSize(pointsToPixels(points));
                left = (Rect.width() - QFontMetrics(font).horizontalAdvance(Text)) / 2;
                if (left >= TextMargin || points - 2 < MinFontPoints)
                    break;
                points -= 2;
            }
            const QFontMetrics metrics(font);
            p.setClipRect(Rect);
            p.setFont(font);
            p.setPen(TextColour);
            const int top = Rect.top() + (Rect.height() - metrics.height()) / 2;
            p.drawText(Rect.left() + left, top + metrics.ascent(), Text);
            Drawing = false;
        }
    }
    Page->ShowRect(Rect);
    if (m_statusPending)
        DrawStatusLine();
}

void TVegas::DrawStatusLine()
{
    // The one thread cannot wait for a line being drawn: the status line follows that line.
    if (Drawing) {
        m_statusPending = true;
        return;
    }
    m_statusPending = false;
    {
        QPainter p(&Page->BackBuffer());
        p.fillRect(ScoreRect, Qt::black);
        p.fillRect(EnergyRect, Qt::black);
        const QFont font = pointFont(QStringLiteral("courier new"), 10);
        const QFontMetrics metrics(font);
        p.setFont(font);
        p.setPen(Qt::white);
        const int baseline = ScoreRect.top() + metrics.ascent();
        p.drawText(750, baseline, QString::asprintf("%3d", Energy) + u'%');
        p.drawText(20, baseline, QStringLiteral("Score: ") + QString::number(Score));
        if (Energy > 0)
            p.fillRect(QRect(740 - Energy, EnergyRect.top(), Energy, EnergyRect.height()),
                       QColor((100 - Energy) * 255 / 100, Energy * 255 / 100, 0));
    }
    Page->ShowRect(ScoreRect);
    Page->ShowRect(EnergyRect);
}

} // namespace qor
