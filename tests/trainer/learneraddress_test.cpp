// The trainer speaks to the learner as "du": no text in the code the trainer runs addresses anybody as
// "Sie". Read from the sources: every string literal of the folders the trainer is built from, where
// "Sie" or "Ihr..." inside a sentence is the polite address (at a sentence's start it is "she" or "it",
// as in "Sie ist leer.").
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The string literals of C++ source text (plain, u"" and raw), without comments and characters.
QStringList stringLiterals(const QString &source)
{
    QStringList literals;
    const qsizetype n = source.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i = source.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
        } else if (c == u'\'') {
            // A character: '"' must not open a string.
            ++i;
            while (i < n && source[i] != u'\'')
                i += source[i] == u'\\' ? 2 : 1;
            ++i;
        } else if (c == u'R' && i + 1 < n && source[i + 1] == u'"') {
            const qsizetype open = source.indexOf(u'(', i);
            const QString end = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype close = source.indexOf(end, open);
            if (open < 0 || close < 0)
                break;
            literals.append(source.mid(open + 1, close - open - 1));
            i = close + end.size();
        } else if (c == u'"') {
            QString text;
            ++i;
            while (i < n && source[i] != u'"') {
                if (source[i] == u'\\' && i + 1 < n) {
                    // A line break written as an escape ends a line of the message.
                    const QChar e = source[i + 1];
                    text += e == u'r' || e == u'n' ? QChar(u'\n') : e;
                    i += 2;
                } else {
                    text += source[i++];
                }
            }
            ++i;
            literals.append(text);
        } else {
            ++i;
        }
    }
    return literals;
}

// The places of the polite address in a text: "Sie", "Ihnen", "Ihr..." after a word of the same
// sentence.
QStringList politeAddress(const QString &text)
{
    static const QRegularExpression word(
        QStringLiteral("\\b(Sie|Ihnen|Ihr|Ihre|Ihrem|Ihren|Ihrer|Ihres)\\b"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = text.left(m.capturedStart()).trimmed();
        const bool sentenceStart = before.isEmpty() || before.endsWith(u'.') || before.endsWith(u'!') ||
                                   before.endsWith(u'?') || before.endsWith(u':') || before.endsWith(u'>');
        if (!sentenceStart)
            found.append(text);
    }
    return found;
}

} // namespace

TEST(LearnerAddress, TheFinderTellsThePoliteAddressFromTheThirdPerson)
{
    struct Case
    {
        const char *name;
        QString source;
        int found;
    } cases[] = {
        {"a request", QStringLiteral("x = u\"Bitte ändern Sie die Farben\";"), 1},
        {"over a line break",
         QStringLiteral("QStringLiteral(u\"nicht gefunden. Stellen Sie\\n\" u\"sicher\")"), 1},
        {"a possessive", QStringLiteral("f(\"Wie ist Ihr Name?\");"), 1},
        {"a file at a sentence's start", QStringLiteral("f(\"Die Datei ist kaputt. Sie ist leer.\");"), 0},
        {"a literal that begins a sentence", QStringLiteral("f(\"Ihr fehlt die erste Zeile.\");"), 0},
        {"after a line break", QStringLiteral("f(\"Kaputt!\\rSie kann nicht gelesen werden.\");"), 0},
        {"a comment", QStringLiteral("// \"Bitte ändern Sie\"\nf();"), 0},
        {"a quote as a character", QStringLiteral("c == '\"' || f(\"ändern Sie\");"), 1},
        {"a raw string", QStringLiteral("QStringLiteral(R\"(Geben Sie)\")"), 1},
        {"a link's hint",
         QStringLiteral("x =\n    QStringLiteral(u\"<+nav><a href=\\\"@Ändern Sie die Einstellungen "
                        "oben!\\\">Nicht</a>\");"),
         1},
        {"the learner as du", QStringLiteral("f(\"Bitte stell die Farbtiefe um.\");"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int found = 0;
        for (const QString &literal : stringLiterals(c.source))
            found += int(politeAddress(literal).size());
        EXPECT_EQ(found, c.found);
    }
}

TEST(LearnerAddress, TheTrainerSpeaksToTheLearnerAsDu)
{
    const QString root = qEnvironmentVariable("QOR_TEST_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    QStringList found;
    int files = 0;
    // The trainer is built from these; the editor's own folder speaks to the author.
    for (const char *folder : {"trainer", "superlearning", "engine", "coursedata", "platform"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            ++files;
            for (const QString &literal : stringLiterals(QString::fromUtf8(file.readAll())))
                for (const QString &text : politeAddress(literal))
                    found.append(file.fileName().mid(root.size() + 1) + QStringLiteral(": ") + text);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
