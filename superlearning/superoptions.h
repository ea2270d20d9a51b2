#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Every setting of the Superlearning presentations, of Las Vegas and of the background music, kept
// per user in the key "Super" below the per-user key, plus the run-time state the presentation
// modes share (the background-page lists, the page shown last, the word supplier's alternation).
// A setting and its field carry the name of its registry value. The one instance is the global
// SuperOptions; it creates the global music player, which holds two of the stored values itself
// ("MP3", its folder, and "Volume", its level).
class TSuperOptions
{
public:
    // Answers whether a screen font is installed; empty: the platform's font list.
    using FontLookup = std::function<bool(const QString &)>;

    // Lists the background pages and creates Music when there is none; reads no settings.
    explicit TSuperOptions(FontLookup FontInstalled = {});
    // Saves when modified.
    ~TSuperOptions();

    TSuperOptions(const TSuperOptions &) = delete;
    TSuperOptions &operator=(const TSuperOptions &) = delete;

    // Every value to its default (music on, the default music folder; the volume stays); sets
    // Modified.
    void SetDefaults();
    // The defaults, then what the current user's key holds, value by value; clears Modified. The
    // folders are stored relative to the program folder when they lie inside it; a stored picture
    // folder that is gone reads as the default.
    void Load();
    // Writes every value into the key they were loaded from (the current user's when they were
    // never loaded), in one save; clears Modified. False, told through the store, when the store
    // could not take them: Modified then stays, so that a later save tries again.
    bool Save();
    // True when there was nothing to save or the save succeeded.
    bool SaveIfModified();

    // The full path of the next background page of the airport mode (true) or the typewriter mode:
    // the configured page when its file exists, otherwise a random one that differs from the page
    // picked last whenever the list allows it. Empty when the folder holds no page.
    QString PickBackgroundPage(bool Airport);

    // The music player's folder; Modified when the player took a new one.
    void SetMP3Dir(const QString &Folder);
    QString GetMP3Dir() const;
    int MP3Count() const;

    // Stores the picture folder, then checks it: no folder, a missing folder (then cleared) and a
    // folder without pictures directly in it are each told.
    void SetTechnoPhotoDir(const QString &Folder);

    // Each sets Modified only when the value changes (texts compared exactly).
    void SetTarvikBGRColor(int Value) { assign(TarvikBGRColor, Value); }
    void SetTarvikTXTColor(int Value) { assign(TarvikTXTColor, Value); }
    void SetAir(const QString &Value) { assign(Air, Value); }
    void SetAirBGRDelay(int Value) { assign(AirBGRDelay, Value); }
    void SetAirCharDelay(int Value) { assign(AirCharDelay, Value); }
    void SetAirBDelay(int Value) { assign(AirBDelay, Value); }
    void SetAirMainPause(int Value) { assign(AirMainPause, Value); }
    void SetVegasFaktor(int Value) { assign(VegasFaktor, Value); }
    void SetDDTextDelay(int Value) { assign(DDTextDelay, Value); }
    void SetDDCharDelay(int Value) { assign(DDCharDelay, Value); }
    void SetDDBGRDelay(int Value) { assign(DDBGRDelay, Value); }
    void SetDD(const QString &Value) { assign(DD, Value); }
    void SetS3DVSchrift(const QString &Value) { assign(S3DVSchrift, Value); }
    void SetS3DBSchrift(const QString &Value) { assign(S3DBSchrift, Value); }
    void SetS3DBColor(int Value) { assign(S3DBColor, Value); }
    void SetS3DTColor(int Value) { assign(S3DTColor, Value); }
    void SetTechnoRand(int Value) { assign(TechnoRand, Value); }
    void SetTechnoBGRColor(int Value) { assign(TechnoBGRColor, Value); }
    void SetTechnoTextColor(int Value) { assign(TechnoTextColor, Value); }
    void SetTechnoBMPColor(int Value) { assign(TechnoBMPColor, Value); }
    void SetTechnoScrolling(bool Value) { assign(TechnoScrolling, Value); }
    void SetTechnoFading(bool Value) { assign(TechnoFading, Value); }
    void SetTechnoMode(int Value) { assign(TechnoMode, Value); }
    void SetTechnoFrameDelay(int Value) { assign(TechnoFrameDelay, Value); }
    void SetTechnoTextDelay(int Value) { assign(TechnoTextDelay, Value); }
    void SetTechnoSpeed(int Value) { assign(TechnoSpeed, Value); }
    void SetTechnoTransparenz(int Value) { assign(TechnoTransparenz, Value); }
    void SetTechnoSchrift(const QString &Value) { assign(TechnoSchrift, Value); }
    void SetSchwarzWeiss(bool Value) { assign(SchwarzWeiss, Value); }
    void SetOhneHintergrund(bool Value) { assign(OhneHintergrund, Value); }
    void SetSchrift(const QString &Value) { assign(Schrift, Value); }
    void SetKlassikFaktor(int Value) { assign(KlassikFaktor, Value); }
    void SetSprachausgabe(bool Value) { assign(Sprachausgabe, Value); }
    void SetMusik(bool Value) { assign(Musik, Value); }
    void SetFaktor(int Value) { assign(Faktor, Value); }
    void SetTextDelay(int Value) { assign(TextDelay, Value); }
    void SetMadness(int Value) { assign(Madness, Value); }

    // The key below the per-user key.
    static const QString SubKey; // "Super"

    QString DefaultMP3Dir;  // ProgramDir + "MP3\"
    int TarvikBGRColor = 0; // mode "abgedreht", 0x00BBGGRR
    int TarvikTXTColor = 0;
    QString Air; // configured airport page name; empty: random
    QString AirDir;
    QStringList AirPages;
    int AirBGRDelay = 0; // seconds; 0: never change
    int AirCharDelay = 0;
    int AirBDelay = 0;
    int AirMainPause = 0;
    int VegasFaktor = 0; // percent
    QStringList DDPages;
    QString DDDir;
    int DDTextDelay = 0;
    int DDCharDelay = 0;
    int DDBGRDelay = 0; // seconds; 0: never change
    QString DD;         // configured typewriter page name; empty: random
    QString S3DVSchrift;
    QString S3DBSchrift;
    int S3DBColor = 0; // 0xRRGGBB
    int S3DTColor = 0; // 0xRRGGBB
    int TechnoRand = 0;
    int TechnoBGRColor = 0; // 0xRRGGBB, like the other techno colours
    int TechnoTextColor = 0;
    int TechnoBMPColor = 0;
    bool TechnoScrolling = false;
    bool TechnoFading = false;
    int TechnoMode = 0;
    QString TechnoPhotoDir; // with a trailing backslash
    int TechnoFrameDelay = 0;
    int TechnoTextDelay = 0;
    int TechnoSpeed = 0;
    int TechnoTransparenz = 0; // percent
    QString TechnoSchrift;
    bool SchwarzWeiss = false; // stored as "Schwarz-Weiß"
    bool OhneHintergrund = false;
    QString Schrift;
    int KlassikFaktor = 0; // percent
    bool Sprachausgabe = false;
    bool Musik = false;
    int Faktor = 0;
    int TextDelay = 0;
    int Madness = 0;
    bool Modified = false;
    // The word supplier's alternation: false gives the next entry's word, true its meaning.
    bool Alternate = false;
    QString LastBackgroundPage;

private:
    template<typename T> void assign(T &field, const T &value)
    {
        if (field != value) {
            field = value;
            Modified = true;
        }
    }

    FontLookup m_fontInstalled;
    // Whose settings these are: one user's never go under another name.
    QString m_key;
};

// Created by start-up after the dictionary, freed by shutdown before the log-off; nullptr before
// and after, and then the log-off leaves the Superlearning settings alone.
extern TSuperOptions *SuperOptions;
