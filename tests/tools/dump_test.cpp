// qortool dump and import-freedict as people run them.
#include "tests/support/temp_folder.h"
#include "tests/tools/dictd_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Runs the tool in a process of its own, so the tests see the exit code and output a user would.
// Gives the exit code, -1 after a crash, and -2 when the process did not start or is not done
// after 60 seconds; out and err are left untouched at -2.
int run(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    // The destructor kills a process that is still running, so the early return leaves none
    // behind.
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    if (!p.waitForFinished(60000))
        return -2; // it waited for something
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    // exitCode means something only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Packs data as a zlib stream. Empty data still gives a few bytes of header and checksum, so the
// empty database below is a valid stream and no empty file.
QByteArray compressed(const QByteArray &data)
{
    QByteArray out(int(compressBound(uLong(data.size()))), '\0');
    // In and out: the room in the buffer before the call, the bytes written after it.
    // compressBound covers the worst case, so the buffer cannot be too small.
    uLongf size = uLongf(out.size());
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
              uLong(data.size()), 1);
    out.resize(qsizetype(size));
    return out;
}

} // namespace

TEST(Qortool, DumpsEveryDataFormat)
{
    qor::test::TempFolder tmp;
    // An entry takes ten lines. Here the fourth is the context, the 1 after it gives "mit
    // Bedeutung" in the dump, and the closing 2 is the difficulty. The byte E8 goes in and UTF-8
    // C3 A8 comes out.
    tmp.write(QStringLiteral("lib.asc"), "// Kopf\r\n(la) m\xE8re\r\ndie Mutter\r\n\r\nMa [m\xE8re] est "
                                         "l\xE0.\r\n1\r\n\r\n0\r\n0\r\n0\r\n2\r\n");
    // The length is given because the text holds zero bytes, where a plain C string would end: 13
    // bytes for the first entry, 14 for the second. The literal is split before "1\0" and "2\0"
    // because "\01" would be read as one octal escape.
    tmp.write(QStringLiteral("f_d.qor"), compressed(QByteArray("chat\0"
                                                               "1\0Katze\0"
                                                               "aller\0"
                                                               "2\0gehen\0",
                                                               27)));
    tmp.write(QStringLiteral("dict.txt"), "chat\r\n1\r\nKatze\r\n");
    // 18 bytes: the word with its zero byte is 5, the path with its own is 13.
    tmp.write(QStringLiteral("F_wx.qor"), compressed(QByteArray("m\xE8re\0XF:\\mere.mp3\0", 18)));
    tmp.write(QStringLiteral("leer.qor"), compressed(QByteArray()));
    // All but the last case give just the path, so the tool has to find out the format itself; the
    // last one names it.
    struct Case
    {
        const char *name;
        QStringList args;
        QByteArray expected;
    } cases[] = {
        {"library",
         {tmp.nativePath(QStringLiteral("lib.asc"))},
         "// Kopf\n#1 (la) m\xC3\xA8re | die Mutter | \n    Nomen, franz\xC3\xB6sisch, Schwierigkeit 2\n"
         "    Kontext 1 (mit Bedeutung): Ma [m\xC3\xA8re] est l\xC3\xA0.\n-- 1 Eintr\xC3\xA4ge\n"},
        {"compressed dictionary",
         {tmp.nativePath(QStringLiteral("f_d.qor"))},
         "chat\tNomen\tKatze\naller\tVerb\tgehen\n-- 2 Eintr\xC3\xA4ge\n"},
        {"text dictionary",
         {tmp.nativePath(QStringLiteral("dict.txt"))},
         "chat\tNomen\tKatze\n-- 1 Eintr\xC3\xA4ge\n"},
        {"recordings",
         {tmp.nativePath(QStringLiteral("F_wx.qor"))},
         "m\xC3\xA8re\tXF:\\mere.mp3\n-- 1 Eintr\xC3\xA4ge\n"},
        {"empty recordings database", {tmp.nativePath(QStringLiteral("leer.qor"))}, "-- 0 Eintr\xC3\xA4ge\n"},
        {"recordings named",
         {QStringLiteral("--recordings"), tmp.nativePath(QStringLiteral("F_wx.qor"))},
         "m\xC3\xA8re\tXF:\\mere.mp3\n-- 1 Eintr\xC3\xA4ge\n"},
    };
    for (const Case &c : cases) {
        // Puts the case's name on a failure. EXPECT, unlike ASSERT, lets the remaining cases run.
        SCOPED_TRACE(c.name);
        QByteArray out;
        EXPECT_EQ(run(QStringList{QStringLiteral("dump")} + c.args, &out), 0);
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_NE(run({QStringLiteral("dump"), tmp.nativePath(QStringLiteral("fehlt.qor"))}), 0);
}

TEST(Qortool, DumpTellsADamagedFileOnStderrAndFails)
{
    // The readers tell a damaged file in a message box; nobody is there to answer it.
    qor::test::TempFolder tmp;
    // The first two bytes are a valid zlib header, so the damage shows only on inflating: the
    // space opens a stored block whose length does not match its check value.
    tmp.write(QStringLiteral("kaputt.qor"), "x\x9C garbage that inflates to nothing");
    // An entry whose word class is no number: what comes before it is still shown.
    tmp.write(QStringLiteral("kaputt.asc"), "chat\r\nKatze\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\n"
                                            "chien\r\nHund\r\n\r\n\r\n0\r\n\r\n0\r\nxx\r\n0\r\n1\r\n");
    // Cut in the middle of its second entry, after the word.
    tmp.write(QStringLiteral("kurz.asc"), "chat\r\nKatze\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\npar");
    // kaputt.qor is read once as a dictionary and once as recordings, so the option decides which
    // reader complains.
    struct Case
    {
        const char *name;
        const char *kind;
        const char *file;
        // Just the start of the message; the file's name is looked for separately.
        const char *message;
        QByteArray out; // empty: not looked at
    } cases[] = {
        {"dictionary", "--dictionary", "kaputt.qor", "Fehler beim Laden des Wörterbuchs!", {}},
        {"recordings", "--recordings", "kaputt.qor", "Fehler beim Laden von ", {}},
        {"library", "--library", "kaputt.asc", "Die Bibliothek ",
         "#1 chat | Katze | \n    Nomen, franz\xC3\xB6sisch, Schwierigkeit 1\n-- 1 Eintr\xC3\xA4ge\n"},
        {"library cut in an entry", "--library", "kurz.asc", "Die Bibliothek ",
         "#1 chat | Katze | \n    Nomen, franz\xC3\xB6sisch, Schwierigkeit 1\n-- 1 Eintr\xC3\xA4ge\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out, err;
        const QString file = tmp.nativePath(QString::fromLatin1(c.file));
        // Exactly 1: a reader that waited in a message box would make run give -2, and a crash -1.
        EXPECT_EQ(run({QStringLiteral("dump"), QString::fromUtf8(c.kind), file}, &out, &err), 1);
        const QString told = QString::fromUtf8(err);
        EXPECT_TRUE(told.contains(QStringLiteral("qortool: ") + QString::fromUtf8(c.message)))
            << err.toStdString();
        EXPECT_TRUE(told.contains(file)) << "names the file";
        if (!c.out.isEmpty()) {
            EXPECT_EQ(out, c.out) << "what was read, and no damage on standard output";
        }
    }
}

namespace {

// Packs data as gzip, the container that .dict.dz files use.
QByteArray gzipped(const QByteArray &data)
{
    // Zeroed, because deflateInit2 reads the allocator fields, and null there selects zlib's own.
    z_stream s{};
    // Adding 16 to the window bits asks for a gzip header and trailer in place of zlib's.
    deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound depends on the stream's settings, so it comes after deflateInit2. With this
    // much room a single deflate call with Z_FINISH completes the stream and no loop is needed.
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// Writes one dictionary as a pair of files with the same base name. The index stays plain; its
// positions count in the unpacked text, so both halves must come from the same dictdFiles call.
void writeDictd(const qor::test::TempFolder &tmp, const QString &name,
                const QList<QPair<QString, QString>> &articles)
{
    const DictdFiles files = dictdFiles(articles);
    tmp.write(QStringLiteral("dictd/") + name + QStringLiteral(".index"), files.index);
    tmp.write(QStringLiteral("dictd/") + name + QStringLiteral(".dict.dz"), gzipped(files.data));
}

} // namespace

TEST(Qortool, ImportsTheFreeDictDictionaries)
{
    qor::test::TempFolder tmp;
    // The headword comes from the article and not from the index key: "beau" is listed as "Beau".
    // The lines of French explanation do not become meanings. "-ment", "sans traduction" and the
    // kanji article yield no entry in either direction.
    writeDictd(tmp, QStringLiteral("freedict-fra-deu"),
               {
                   {"00databaseinfo", "Testdaten Französisch-Deutsch, CC BY-SA 3.0\n"},
                   {"00databaseshort", "Französisch-Deutsch\n"},
                   {"chat", "chat /ʃa/ <n, masc>\nKatze, Kater\nMammifère domestique\n"},
                   {"aller", "aller /a.le/ <v>\n1. gehen, fahren\nSe déplacer\n2. passen\nConvenir\n"},
                   {"il y a", "il y a /il j‿a/\nes gibt\n"},
                   {"avoir faim", "avoir faim /a.vwaʁ fɛ̃/ <v>\nHunger haben\n"},
                   {"chat", "chat /ʃa/ <n, masc>\nMieze, Katze\n"},
                   {"beau", "Beau /bo/ <adj>\nschön\n"},
                   {"ment", "-ment <suffix>\n-lich\n"},
                   {"dans", "dans /dɑ̃/ <preposition>\nin\n"},
                   {"vite", "vite /vit/ <adv>\nschnell\n"},
                   {"et", "et /e/ <conjunction>\nund\n"},
                   {"sans traduction", "sans traduction <adv>\n"},
                   {"kanji", "漢字 <n>\nKanji\n"},
                   // Wiktionary's link targets and markup in the translations.
                   {"gars", "gars /ɡɑ/ <n, masc>\nKerl, zig#zig (Französisch), Typ, a &#124; b\n"},
                   {"vapeur", "vapeur <n, masc, fem>\nDampf\n"},
                   // Commas of their own: the editor's check calls a comma in a meaning list suspicious.
                   {"acide", "acide <n, masc>\nSäure, 1,1-Dimethylhydrazin\n"},
                   {"toc", "toc /tɔk/\nklopf,, tok-tok\n"},
                   // The other way's translations of "Haus", which make them sure there.
                   {"foyer", "foyer <n, masc>\nHaus\n"},
                   {"logis", "logis <n, masc>\nHaus\n"},
               });
    writeDictd(tmp, QStringLiteral("freedict-deu-fra"),
               {
                   {"00databaseinfo", "Testdaten Deutsch-Französisch\n"},
                   {"haus", "Haus /haʊs/ <n, neut>\nmaison, foyer; logis\nGebäude\n"},
               });
    // The course's own words: a library (UTF-8, as the sources hold it) and the word list.
    tmp.write(QStringLiteral("libs/Test.asc"),
              QStringLiteral("// Test\n(la) maison\n(das) Haus\n(das) Zuhause\n\n0\n\n0\n0\n0\n0\n"
                             "(der) Hund\n(le) chien\n\n\n0\n\n0\n0\n1\n0\n")
                  .toUtf8());
    // Same ten lines as in the library, the third being a second meaning. In the library's Hund
    // entry the ninth line is 1, which marks it as German first.
    tmp.write(QStringLiteral("wordlist.txt"),
              QByteArray("(le) chat\ndie Katze\ndie Mieze\n\n0\n\n0\n0\n0\n0\n"));
    QByteArray report;
    // ASSERT, since everything up to the licence check reads what this run wrote.
    ASSERT_EQ(run({QStringLiteral("import-freedict"), tmp.nativePath(QStringLiteral("dictd")),
                   tmp.nativePath(QStringLiteral("kurs")), tmp.nativePath(QStringLiteral("libs")),
                   tmp.nativePath(QStringLiteral("wordlist.txt"))},
                  &report),
              0);
    // Two from the library, maison and Hund, and one from the word list, chat.
    EXPECT_TRUE(report.contains("3 course entries")) << report.toStdString();

    struct Case
    {
        const char *name;
        QString file;
        // Tabs part word, class and meanings. Course meanings replace the dictionary's: chat keeps
        // "Katze; Mieze" without "Kater". Without a class in the source, "il y a" becomes a phrase
        // and "toc" a small word. Sorting ignores case and puts umlauts beside their base letter,
        // so "Säure" stands before "schnell".
        QByteArray expected;
    } cases[] = {
        {"French-German: the library's words lead with their meanings as written, the word list's in the "
         "dictionary's style; word classes, numbered senses, one entry per word and class, in order; nouns "
         "with their gender; markup and commas of a translation's own left out, and a word without a "
         "capital as a noun's meaning (\"zig\"); the words only the other direction gives",
         QStringLiteral("kurs/f_d.qor"),
         "acide (m)\tNomen\tS\xC3\xA4ure\n"
         "aller\tVerb\tgehen; fahren; passen\n"
         "avoir faim\tRw. mit Verb\tHunger haben\n"
         "Beau\tAdjektiv\tsch\xC3\xB6n\n"
         "chat (m)\tNomen\tKatze; Mieze\n"
         "chien (m)\tNomen\tHund\n"
         "dans\tPr\xC3\xA4position\tin\n"
         "et\tKleines Wort\tund\n"
         "foyer (m)\tNomen\tHaus\n"
         "gars (m)\tNomen\tKerl; Typ\n"
         "il y a\tRw. ohne Verb\tes gibt\n"
         "logis (m)\tNomen\tHaus\n"
         "maison (f)\tNomen\t(das) Haus; (das) Zuhause\n"
         "toc\tKleines Wort\tklopf; tok-tok\n"
         "vapeur (mf)\tNomen\tDampf\n"
         "vite\tAdverb\tschnell\n"
         "-- 16 Eintr\xC3\xA4ge\n"},
        {"German-French: the course's words the other way, a German-first library entry as written; a "
         "semicolon between translations separates them; a French noun with its gender; of the French "
         "words' translations only those that translate them (\"fahren\", \"Typ\" come from senses the other "
         "direction does not confirm)",
         QStringLiteral("kurs/d_f.qor"),
         "Dampf\tNomen\tvapeur (mf)\n"
         "es gibt\tRw. ohne Verb\til y a\n"
         "gehen\tVerb\taller\n"
         "Haus\tNomen\tmaison (f); foyer (m); logis (m)\n"
         "Hund\tNomen\t(le) chien\n"
         "Hunger haben\tRw. mit Verb\tavoir faim\n"
         "in\tPr\xC3\xA4position\tdans\n"
         "Katze\tNomen\tchat (m)\n"
         "Kerl\tNomen\tgars (m)\n"
         "klopf\tKleines Wort\ttoc\n"
         "Mieze\tNomen\tchat (m)\n"
         "S\xC3\xA4ure\tNomen\tacide (m)\n"
         "schnell\tAdverb\tvite\n"
         "sch\xC3\xB6n\tAdjektiv\tBeau\n"
         "und\tKleines Wort\tet\n"
         "Zuhause\tNomen\tmaison (f)\n"
         "-- 16 Eintr\xC3\xA4ge\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        // Reads the result back through the tool's own dump, so the written files must also be
        // readable.
        EXPECT_EQ(run({QStringLiteral("dump"), QStringLiteral("--dictionary"), tmp.nativePath(c.file)}, &out),
                  0);
        EXPECT_EQ(out, c.expected);
    }
    const QByteArray licence = tmp.read(QStringLiteral("kurs/Wörterbuch-Lizenz.txt"));
    EXPECT_TRUE(licence.contains("CC BY-SA")) << "the sources' licence goes with the files";
    // The source text was UTF-8 with bare line feeds, so this one line checks both conversions.
    EXPECT_TRUE(licence.contains("Testdaten Franz\xF6sisch-Deutsch, CC BY-SA 3.0\r\n"))
        << "in Windows-1252, CR LF";

    // A missing source folder must fail the import and leave no dictionary in the target.
    EXPECT_NE(run({QStringLiteral("import-freedict"), tmp.nativePath(QStringLiteral("fehlt")),
                   tmp.nativePath(QStringLiteral("kurs2"))}),
              0);
    EXPECT_FALSE(tmp.exists(QStringLiteral("kurs2/f_d.qor")));
}
