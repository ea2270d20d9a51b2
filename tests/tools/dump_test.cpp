// qortool dump and import-freedict as people run them.
#include "tests/support/temp_folder.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

int run(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray compressed(const QByteArray &data)
{
    QByteArray out(int(compressBound(uLong(data.size()))), '\0');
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
    tmp.write(QStringLiteral("lib.asc"), "// Kopf\r\n(la) m\xE8re\r\ndie Mutter\r\n\r\nMa [m\xE8re] est l\xE0.\r\n1\r\n\r\n0\r\n0\r\n0\r\n2\r\n");
    tmp.write(QStringLiteral("f_d.qor"), compressed(QByteArray("chat\0" "1\0Katze\0" "aller\0" "2\0gehen\0", 27)));
    tmp.write(QStringLiteral("dict.txt"), "chat\r\n1\r\nKatze\r\n");
    tmp.write(QStringLiteral("F_wx.qor"), compressed(QByteArray("m\xE8re\0XF:\\mere.mp3\0", 18)));
    struct Case
    {
        const char *name;
        QStringList args;
        QByteArray expected;
    } cases[] = {
        {"library", {tmp.nativePath(QStringLiteral("lib.asc"))},
         "// Kopf\n#1 (la) m\xC3\xA8re | die Mutter | \n    Nomen, franz\xC3\xB6sisch, Schwierigkeit 2\n"
         "    Kontext 1 (mit Bedeutung): Ma [m\xC3\xA8re] est l\xC3\xA0.\n-- 1 Eintr\xC3\xA4ge\n"},
        {"compressed dictionary", {tmp.nativePath(QStringLiteral("f_d.qor"))},
         "chat\tNomen\tKatze\naller\tVerb\tgehen\n-- 2 Eintr\xC3\xA4ge\n"},
        {"text dictionary", {tmp.nativePath(QStringLiteral("dict.txt"))}, "chat\tNomen\tKatze\n-- 1 Eintr\xC3\xA4ge\n"},
        {"recordings", {tmp.nativePath(QStringLiteral("F_wx.qor"))}, "m\xC3\xA8re\tXF:\\mere.mp3\n-- 1 Eintr\xC3\xA4ge\n"},
        {"recordings named", {QStringLiteral("--recordings"), tmp.nativePath(QStringLiteral("F_wx.qor"))},
         "m\xC3\xA8re\tXF:\\mere.mp3\n-- 1 Eintr\xC3\xA4ge\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        EXPECT_EQ(run(QStringList{QStringLiteral("dump")} + c.args, &out), 0);
        EXPECT_EQ(out, c.expected);
    }
    EXPECT_NE(run({QStringLiteral("dump"), tmp.nativePath(QStringLiteral("fehlt.qor"))}), 0);
}
