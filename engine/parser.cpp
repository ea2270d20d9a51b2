#include "engine/parser.h"

#include <cctype>
#include <climits>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

QString withoutQuotes(QString value)
{
    if (value.startsWith(u'"'))
        value.remove(0, 1);
    if (value.endsWith(u'"'))
        value.chop(1);
    return value;
}

// Whether the text starts with the token in capitals (as UpperCase makes them), without making the
// capitals: every tag asks this for its attribute names.
template<typename Token> bool startsWithUpper(QStringView Text, Token Name)
{
    if (Text.size() < Name.size())
        return false;
    for (qsizetype i = 0; i < Name.size(); ++i)
        if (Text[i] != QChar(Name[i]).toUpper())
            return false;
    return true;
}

} // namespace

TParser::TParser(const QString &Text) : m_text(Text), m_upper(UpperCase(Text)) {}

void TParser::SkipBlanks()
{
    while (m_position < m_text.size() && isBlank(m_text[m_position]))
        ++m_position;
}

void TParser::Expect(const QString &Token)
{
    SkipBlanks();
    if (startsWithUpper(QStringView(m_upper).mid(m_position), QStringView(Token)))
        m_position += Token.size();
    else
        error(QStringLiteral("Expected \"%1\"").arg(Token));
}

int TParser::ExpectOneOf(std::initializer_list<const char *> Tokens)
{
    SkipBlanks();
    QStringView rest = QStringView(m_upper).mid(m_position);
    int index = 0;
    for (const char *token : Tokens) {
        ++index;
        const QLatin1StringView name(token);
        if (startsWithUpper(rest, name)) {
            m_position += name.size();
            return index;
        }
    }
    error(QStringLiteral("Expected one of several tokens %1")
              .arg(Tokens.size() ? QString::fromLatin1(*Tokens.begin()) : QString()));
    return 0;
}

bool TParser::ScanUntil(const QString &Delimiter)
{
    SkipBlanks();
    qsizetype found = m_upper.indexOf(UpperCase(Delimiter), m_position);
    if (Delimiter == QLatin1String(" ")) {
        qsizetype cr = m_upper.indexOf(u'\r', m_position);
        if (cr >= 0 && (found < 0 || cr < found))
            found = cr;
    }
    if (found < 0) {
        error(QStringLiteral("Couldn't find \"%1\"").arg(Delimiter));
        return false;
    }
    m_token = m_text.mid(m_position, found - m_position);
    m_position = found + qMax<qsizetype>(1, Delimiter.size());
    return true;
}

QString TParser::Rest()
{
    SkipBlanks();
    QString rest = m_text.mid(m_position);
    m_position = m_text.size();
    return rest;
}

bool TParser::ErrorOccurred()
{
    bool e = m_error;
    m_error = false;
    return e;
}

void TParser::error(const QString &Message)
{
    if (m_strict)
        throw EParseError(Message);
    m_error = true;
}

QString TParser::ReadValue()
{
    NonStrict();
    Expect(QStringLiteral("="));
    QString value = ScanUntil(QStringLiteral(" ")) ? m_token : Rest();
    return withoutQuotes(value);
}

int TParser::ReadInt(int Min, int Max, int Default)
{
    int n = 0;
    if (!ParseInteger(ReadValue(), n))
        return Default;
    return qBound(Min, n, Max);
}

QString TParser::ReadQuoted()
{
    NonStrict();
    ErrorOccurred();
    Expect(QStringLiteral("="));
    Expect(QStringLiteral("\""));
    bool found = ScanUntil(QStringLiteral("\""));
    if (ErrorOccurred() || !found)
        return {};
    return m_token;
}

bool ParseInteger(const QString &Text, int &Value)
{
    QString t = Text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t[0] == u'-';
        t.remove(0, 1);
    }
    bool ok = false;
    qlonglong n = 0;
    if (t.startsWith(u'$')) {
        QStringView hex = QStringView(t).mid(1);
        ok = !hex.isEmpty() && hex.size() <= 8;
        for (QChar c : hex)
            ok = ok && isxdigit(c.toLatin1()) && c.unicode() < 128;
        if (ok)
            n = hex.toLongLong(nullptr, 16);
    } else {
        ok = !t.isEmpty();
        for (QChar c : std::as_const(t))
            ok = ok && c >= u'0' && c <= u'9';
        if (ok && t.size() <= 10)
            n = t.toLongLong();
        else
            ok = false;
    }
    if (!ok)
        return false;
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    Value = int(n);
    return true;
}

QString TrimBlanks(const QString &Text)
{
    qsizetype start = 0;
    qsizetype end = Text.size();
    while (start < end && Text[start].unicode() <= 32)
        ++start;
    while (end > start && Text[end - 1].unicode() <= 32)
        --end;
    return Text.mid(start, end - start);
}

QString UpperCase(const QString &Text)
{
    QString upper = Text;
    for (QChar &c : upper) {
        const char16_t u = c.unicode();
        // Markup is mostly ASCII, which needs no table.
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 'a' + 'A');
        else if (u >= 128)
            c = c.toUpper();
    }
    return upper;
}
