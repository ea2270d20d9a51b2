#pragma once

#include <QString>
#include <QStringList>

class TSuperOptions;

// The Superlearning settings dialog without a window: what each control shows and what it writes
// into the settings. Most values are taken over only by OK; the music volume, the music folder
// chosen with the browse button and the reset act on the live settings at once. The window
// (TSuperSettingsDialog) shows these fields and calls the handlers.

// --- mappings between controls and stored values ----------------------------------------------
// Frame-delay slider position (1..188) -> ms, in four ranges of growing steps. Positions 141..146
// give 30 000 ms, so that the slider never runs backwards between its upper two ranges.
int FrameDelayFromPosition(int Position);
int PositionFromFrameDelay(int Milliseconds);
// "980 ms", "5,5 s", "1:40 min".
QString FrameDelayLabel(int Milliseconds, QChar DecimalSeparator);
// 60 -> "1 Minute", 120 -> "2 Minuten", 30 -> "30 Sekunden", and back (0 for any other text).
QString IntervalText(int Seconds);
int IntervalSeconds(const QString &Text);
// "2,5" and "2.5" -> 2500; unreadable -> 0; kept within 0..kMaxTextDelay.
int TextDelayFromText(const QString &Text, QChar DecimalSeparator);
// 3000 -> "3,0".
QString TextDelayText(int Milliseconds, QChar DecimalSeparator);

class SuperSettingsModel
{
public:
    // Fonts: the screen's fonts.
    SuperSettingsModel(TSuperOptions &Options, const QStringList &Fonts, QChar DecimalSeparator);

    // --- FormCreate, Fill, OK, Cancel, Reset, FormDestroy ----------------------------------------
    // Notes the music volume and folder, fills the lists and the controls.
    void FormCreate();
    // Every control from the settings.
    void FillFromSettings();
    // False when the dialog stays open (the music folder does not exist).
    bool OK();
    // Undoes the volume and folder changes only.
    void Cancel();
    void btnDefaultClick();
    // Stops a test title and saves modified settings.
    void FormDestroy();

    // --- immediate actions -------------------------------------------------------------------------
    void VolumeChange(int Position);
    void ChooseMP3();
    void MP3TestClick();
    void Button5Click();
    // Sets the text of MP3Dir; the test button follows it.
    void MP3DirChange(const QString &Text);
    // A box of "automatisch abwechseln:" (Airport: the airport tab's one).
    void cDDAutomaticClick(bool Airport, bool Checked);
    void trFrameDelayChange(int Position);
    void trSpeedChange(int Position);
    // A colour field: the colour dialog with the field's colour; true when one was chosen.
    static bool SelectColor(int &Field);

    // --- labels and the preview --------------------------------------------------------------------
    QString lblFrameDelay() const { return FrameDelayLabel(FrameDelayFromPosition(trFrameDelay), m_decimal); }
    QString lDDText() const;
    QString lDDChar() const { return QStringLiteral("%1 ms").arg(trDDCharDelay); }
    QString lAirCharDelay() const { return QString::number(trAirCharDelay); }
    QString lAirBDelay() const { return QStringLiteral("%1 ms").arg(trAirBDelay); }
    QString lAirPause() const { return QStringLiteral("%1 ms").arg(trAirPause); }
    QString lVegasFaktor() const { return QString::number(tVegasFaktor) + u'%'; }
    // The markup of the techno preview for a preview of this height.
    QString PreviewMarkup(int PreviewHeight) const;

    // --- the controls' state ---------------------------------------------------------------------
    struct Range
    {
        int min;
        int max;
    };
    static constexpr Range kKlassik{20, 500}, kPause{50, 300}, kTextDelay{0, 100}, kMadness{1, 10},
        kTransparenz{0, 100}, kRand{0, 200}, kFrameDelay{1, 188}, kSpeed{-23, 25}, kDDText{10, 100},
        kDDChar{10, 160}, kVegas{20, 180}, kAirChar{1, 10}, kAirB{0, 2000}, kAirPause{0, 4000},
        kVolume{0, 24};
    static constexpr int kMaxTextDelay = 100000;

    // "klassisch"
    int TrackBar = 100;
    QString Schriften; // the selected font; empty: none selected
    bool cKlassikBW = false;
    bool cKlassikNoBGR = false;
    // "abgedreht"
    int trPause = 100;
    int trTextDelay = 0;
    int trMadness = 1;
    int TarvikBGR = 0; // colour fields, 0x00BBGGRR
    int TarvikTXT = 0;
    // "techno - optik"
    QString eTechnoDir;
    int trTransparenz = 0;
    int trRand = 0;
    QString TechnoSchriften;
    int TransparenzModus = 0;
    int colorBGR = 0;
    int colorText = 0;
    int colorBMP = 0;
    // "techno - animation"
    bool cFading = true; // otherwise cHardCut
    int trFrameDelay = 1;
    int trSpeed = 0;
    bool cTechnoScroll = false; // otherwise cTechnoFix
    QString cTextDelay;         // the editable list's text
    // "DD"
    int trDDTextDelay = 10;
    int trDDCharDelay = 10;
    int cDDFile = 0; // index into DDFileItems
    bool cDDAutomatic = false;
    int cDDBGRDelay = -1; // index into IntervalItems; -1: none
    // "las vegas"
    int tVegasFaktor = 100;
    // "airport"
    int trAirCharDelay = 1;
    int trAirBDelay = 0;
    int trAirPause = 0;
    int cAirFile = 0;
    bool cAirAutomatic = false;
    int cAirBGRDelay = -1;
    // "audio"
    bool bSpeech = false;
    bool cMusic = false;
    QString MP3Dir;
    QString MP3Info;
    QString MP3TestCaption = QStringLiteral("Testen");
    bool MP3TestEnabled = false;
    int Volume = 24;
    // "Super3D"
    QString S3DVSchrift;
    QString S3DBSchrift;
    int S3DB = 0;
    int S3DT = 0;

    // The lists' items.
    QStringList Fonts;
    QStringList DDFileItems;
    QStringList AirFileItems;
    static const QStringList TransparenzModusItems;
    static const QStringList TextDelayItems;
    static const QStringList IntervalItems;

    // Noted by FormCreate.
    int SavedVolume = 0;
    QString SavedMP3Dir;

private:
    QString fontItem(const QString &Name) const;
    int intervalIndex(int Seconds) const;
    int pageIndex(const QStringList &Items, const QString &Folder, const QString &Name) const;
    int intervalSeconds(bool Checked, int Index) const;
    QString titleCountText() const;

    TSuperOptions &m_options;
    QChar m_decimal;
};
