/*
 * Reads keywords and values from a text by moving one position forward, and turns values into
 * numbers, trimmed text or capitals. The value readers build on SkipBlanks, Expect and ScanUntil,
 * which share the position, the last token's bounds and an error flag. A failed step throws in
 * strict mode and otherwise sets the flag, which stays set until ErrorOccurred takes it.
 * AttributeTable prepares its names once, so that ExpectOneOf compares only a few of them at each
 * position.
 */
#include "engine/parser.h"

#include <climits>

namespace {

// NUL is no blank here, so scanning stops at it, while TrimBlanks removes it.
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Each end is checked on its own, so an unpaired quote goes too. A lone quote is used up by the
// first check and leaves an empty value for the second.
QStringView withoutQuotes(QStringView value)
{
    if (value.startsWith(u'"'))
        value = value.mid(1);
    if (value.endsWith(u'"'))
        value.chop(1);
    return value;
}

inline char16_t upperUnit(char16_t u)
{
    return UpperCaseUnit(u);
}

// Whether the text starts with the name, ignoring case the way UpperCase compares: every tag asks
// this for its attribute names, so neither side is copied.
bool startsWithIgnoringCase(QStringView Text, QStringView Name)
{
    if (Text.size() < Name.size())
        return false;
    for (qsizetype i = 0; i < Name.size(); ++i)
        if (upperUnit(Text[i].unicode()) != upperUnit(Name[i].unicode()))
            return false;
    return true;
}

// The same for a table's name; answers its length, or -1.
qsizetype startsWithIgnoringCase(QStringView Text, const char *Name)
{
    qsizetype i = 0;
    // The bound is tested before the text is indexed, so a text shorter than the name fails here.
    // An empty name matches with length 0.
    for (; Name[i]; ++i)
        if (i >= Text.size() || upperUnit(Text[i].unicode()) != upperUnit(uchar(Name[i])))
            return -1;
    return i;
}

} // namespace

// m_owned is declared before m_text and so is built first; the view then points into the parser's
// own string.
TParser::TParser(const QString &Text) : m_owned(Text), m_text(m_owned) {}

TParser::TParser(QStringView Text) : m_text(Text) {}

const QString &TParser::Token() const
{
    // The flag starts out true, so asking before the first scan gives an empty string.
    if (!m_tokenMade) {
        m_token = m_text.mid(m_tokenStart, m_tokenLength).toString();
        m_tokenMade = true;
    }
    return m_token;
}

void TParser::SkipBlanks()
{
    while (m_position < m_text.size() && isBlank(m_text[m_position]))
        ++m_position;
}

void TParser::Expect(const QString &Token)
{
    SkipBlanks();
    if (startsWithIgnoringCase(m_text.mid(m_position), QStringView(Token)))
        m_position += Token.size();
    else
        fail([&] { return QStringLiteral("Expected \"%1\"").arg(Token); });
}

AttributeTable::AttributeTable(std::initializer_list<const char *> Names) : m_names(Names)
{
    Q_ASSERT(m_names.size() <= 64);
    for (const char *name : m_names) {
        std::u16string capitals;
        for (; *name; ++name)
            capitals.push_back(upperUnit(uchar(*name)));
        m_capitals.push_back(std::move(capitals));
    }
    // The bound also holds where Q_ASSERT is compiled out: a shift by 64 would be undefined, so
    // names past the 64th get no bit and never match.
    for (size_t i = 0; i < m_names.size() && i < 64; ++i) {
        const quint64 bit = quint64(1) << i;
        const uchar first = uchar(m_names[i][0]);
        if (first == 0) {
            // An empty name matches any text.
            for (quint64 &bucket : m_byFirst)
                bucket |= bit;
        } else {
            const char16_t upper = upperUnit(first);
            m_byFirst[upper < kOther ? upper : kOther] |= bit;
        }
    }
}

int AttributeTable::Match(QStringView Text, qsizetype &Length) const
{
    // A name matches only where the text's first character in capitals is the name's; the empty
    // text finds only empty names (bucket 0).
    const char16_t first = Text.isEmpty() ? 0 : upperUnit(Text[0].unicode());
    // The lowest bit goes first, which keeps table order. With SRC, WIDTH, SIZE the bucket for S
    // is binary 101: "size=4" fails on SRC, the step clears bit 0, and bit 2 gives SIZE, answer 3
    // with length 4. Only a prefix is compared, so a name that begins another must stand after it.
    for (quint64 candidates = m_byFirst[first < kOther ? first : kOther]; candidates;
         candidates &= candidates - 1) {
        const int i = qCountTrailingZeroBits(candidates);
        const std::u16string &name = m_capitals[size_t(i)];
        const qsizetype length = qsizetype(name.size());
        if (Text.size() < length)
            continue;
        qsizetype k = 0;
        while (k < length && upperUnit(Text[k].unicode()) == name[size_t(k)])
            ++k;
        if (k == length) {
            Length = length;
            return i + 1;
        }
    }
    return 0;
}

int TParser::ExpectOneOf(const AttributeTable &Tokens)
{
    SkipBlanks();
    qsizetype length = 0;
    const int index = Tokens.Match(m_text.mid(m_position), length);
    if (index > 0) {
        m_position += length;
        return index;
    }
    fail([&] {
        return QStringLiteral("Expected one of several tokens %1").arg(QLatin1String(Tokens.First()));
    });
    // Reached only in non-strict mode, with the blanks already skipped.
    return 0;
}

int TParser::ExpectOneOf(std::initializer_list<const char *> Tokens)
{
    SkipBlanks();
    const QStringView rest = m_text.mid(m_position);
    // Tags try each attribute against tables of up to two dozen names: the first character turns
    // away nearly all of them without a call.
    const char16_t first = rest.isEmpty() ? 0 : upperUnit(rest[0].unicode());
    const char16_t lowerFirst = first >= 'A' && first <= 'Z' ? char16_t(first - 'A' + 'a') : first;
    int index = 0;
    for (const char *token : Tokens) {
        // Counted before the quick rejection below, so skipped names keep their place in the
        // numbering.
        ++index;
        const uchar t = uchar(token[0]);
        // Names are compared as written, hence both cases of the first letter. Empty names and
        // those beyond ASCII go on to the full comparison.
        if (t && t < 128 && t != first && t != lowerFirst)
            continue;
        const qsizetype length = startsWithIgnoringCase(rest, token);
        if (length >= 0) {
            m_position += length;
            return index;
        }
    }
    fail([&] {
        return QStringLiteral("Expected one of several tokens %1")
            .arg(Tokens.size() ? QString::fromLatin1(*Tokens.begin()) : QString());
    });
    return 0;
}

bool TParser::ScanUntil(const QString &Delimiter)
{
    SkipBlanks();
    const qsizetype size = m_text.size();
    qsizetype found = -1;
    if (Delimiter.isEmpty()) {
        // An empty delimiter gives an empty token, and the position still moves on by one,
        // possibly to one past the end; the next such scan then fails.
        found = m_position <= size ? m_position : -1;
    } else if (Delimiter.size() == 1 && Delimiter[0] == u' ') {
        // Values end at a blank or a CR; nothing else is either in capitals.
        for (qsizetype i = m_position; i < size && found < 0; ++i) {
            const char16_t c = m_text[i].unicode();
            if (c == u' ' || c == u'\r')
                found = i;
        }
    } else if (Delimiter.size() == 1) {
        const char16_t first = upperUnit(Delimiter[0].unicode());
        if (first < 128 && !(first >= u'A' && first <= u'Z')) {
            // Quotes and "=": no other character is one of them in capitals, so a search finds it.
            found = m_position < size ? m_text.indexOf(QChar(first), m_position) : -1;
        } else {
            // Letters need the folded comparison, since characters beyond ASCII can become them in
            // capitals: the dotless "ı" becomes "I".
            for (qsizetype i = m_position; i < size && found < 0; ++i)
                if (upperUnit(m_text[i].unicode()) == first)
                    found = i;
        }
    } else {
        const char16_t first = upperUnit(Delimiter[0].unicode());
        const QStringView delimiter(Delimiter);
        for (qsizetype i = m_position; i + Delimiter.size() <= size; ++i) {
            const char16_t c = m_text[i].unicode();
            if (upperUnit(c) == first && startsWithIgnoringCase(m_text.mid(i), delimiter)) {
                found = i;
                break;
            }
        }
    }
    // On failure the previous token stays, and the position rests after the skipped blanks, where
    // ReadValueView picks up the rest.
    if (found < 0) {
        fail([&] { return QStringLiteral("Couldn't find \"%1\"").arg(Delimiter); });
        return false;
    }
    // For "=12 SIZE" with the position at 1, the blank is found at 3: the token is "12" and the
    // position becomes 4, at the S.
    m_tokenStart = m_position;
    m_tokenLength = found - m_position;
    m_tokenMade = false;
    m_position = found + qMax<qsizetype>(1, Delimiter.size());
    return true;
}

QString TParser::Rest()
{
    return RestView().toString();
}

QStringView TParser::RestView()
{
    SkipBlanks();
    const QStringView rest = m_text.mid(m_position);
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
    // Throwing leaves the flag as it was.
    if (m_strict)
        throw EParseError(Message);
    m_error = true;
}

QStringView TParser::ReadValueView()
{
    // The mode is not restored: later steps do not throw until Strict is called.
    NonStrict();
    // Expect("=") without the general comparison: nothing else is "=" in capitals.
    SkipBlanks();
    if (m_position < m_text.size() && m_text[m_position] == u'=')
        ++m_position;
    else
        m_error = true;
    // Quotes do not protect blanks: ="a b" gives a and leaves b" to be scanned. A last value
    // without a blank after it sets the error flag although it is read properly, so the flag says
    // nothing about the value.
    if (ScanUntil(QStringLiteral(" ")))
        return withoutQuotes(m_text.mid(m_tokenStart, m_tokenLength));
    return withoutQuotes(RestView());
}

QString TParser::ReadValue()
{
    return ReadValueView().toString();
}

int TParser::ReadInt(int Min, int Max, int Default)
{
    int n = 0;
    if (!ParseInteger(ReadValueView(), n))
        return Default;
    // Only a parsed number is clamped: with 1..100, "250" gives 100, while "abc" gives Default
    // even if that lies outside. Min must not exceed Max.
    return qBound(Min, n, Max);
}

bool TParser::readQuoted()
{
    NonStrict();
    // Drops a flag left by earlier steps, so that the answer below covers these three alone.
    ErrorOccurred();
    Expect(QStringLiteral("="));
    Expect(QStringLiteral("\""));
    // Runs even when a step before it failed, so the position may move past a later quote. Blanks
    // after the opening quote are skipped and do not reach the token.
    const bool found = ScanUntil(QStringLiteral("\""));
    // ErrorOccurred stands first so that the flag is cleared whatever the scan found.
    return !ErrorOccurred() && found;
}

QString TParser::ReadQuoted()
{
    return readQuoted() ? Token() : QString();
}

QStringView TParser::ReadQuotedView()
{
    return readQuoted() ? TokenView() : QStringView();
}

// Value is written only on success; ReadInt relies on the answer, not on the number.
bool ParseInteger(QStringView Text, int &Value)
{
    // Values mostly stand without blanks around them, which needs no call.
    auto plain = [](QChar c) { return c.unicode() > 32 && c.unicode() < 127; };
    QStringView t = Text.isEmpty() || (plain(Text.front()) && plain(Text.back())) ? Text : Text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return false;
    qint64 n = 0;
    if (t.startsWith(u'$')) {
        const QStringView hex = t.mid(1);
        // Eight digits fit easily into 64 bits; the range check at the end then refuses
        // "$FFFFFFFF", which is 4294967295 and not -1.
        if (hex.isEmpty() || hex.size() > 8)
            return false;
        for (QChar c : hex) {
            const char16_t u = c.unicode();
            int digit = -1;
            if (u >= '0' && u <= '9')
                digit = u - '0';
            else if (u >= 'a' && u <= 'f')
                digit = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                digit = u - 'A' + 10;
            if (digit < 0)
                return false;
            n = n * 16 + digit;
        }
    } else {
        // The limit keeps the sum within 64 bits. Leading zeros count, so eleven digits are
        // refused even for a small number.
        if (t.size() > 10)
            return false;
        for (QChar c : t) {
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + (c.unicode() - '0');
        }
    }
    // Negated before the range check, so "-2147483648" passes while "2147483648" does not.
    if (negative)
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    Value = int(n);
    return true;
}

QString TrimBlanks(const QString &Text)
{
    const QStringView trimmed = TrimBlanks(QStringView(Text));
    // Equal sizes mean nothing was cut, so the string is shared instead of copied.
    return trimmed.size() == Text.size() ? Text : trimmed.toString();
}

QStringView TrimBlanks(QStringView Text)
{
    qsizetype start = 0;
    qsizetype end = Text.size();
    while (start < end && Text[start].unicode() <= 32)
        ++start;
    // Stops at start, so a text of blanks alone ends up empty.
    while (end > start && Text[end - 1].unicode() <= 32)
        --end;
    return Text.mid(start, end - start);
}

QString UpperCase(const QString &Text)
{
    // Names in markup are mostly in capitals already: those are shared, not copied.
    qsizetype i = 0;
    while (i < Text.size() && upperUnit(Text[i].unicode()) == Text[i].unicode())
        ++i;
    if (i == Text.size())
        return Text;
    QString upper = Text;
    // data() detaches the copy from Text, which stays unchanged; the units before i are capitals
    // already.
    QChar *c = upper.data();
    for (; i < upper.size(); ++i)
        c[i] = QChar(upperUnit(c[i].unicode()));
    return upper;
}

QString UpperCase(QStringView Text)
{
    // The loop must write every unit, as the string starts uninitialized. Each unit gives exactly
    // one, so the length stays the same.
    QString upper(Text.size(), Qt::Uninitialized);
    QChar *c = upper.data();
    for (qsizetype i = 0; i < Text.size(); ++i)
        c[i] = QChar(upperUnit(Text[i].unicode()));
    return upper;
}
