#pragma once

#include "platform/errors.h"

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

// The scanner over one tag's attribute text. In strict mode a failed step raises EParseError, which
// ends that tag; in non-strict mode it sets the error flag and the handler goes on.
class EParseError : public qor::Error
{
public:
    using Error::Error;
};

// One UTF-16 unit in capitals, as UpperCase makes them.
inline char16_t UpperCaseUnit(char16_t Unit)
{
    // Markup is mostly ASCII, which needs no table.
    if (Unit >= 'a' && Unit <= 'z')
        return char16_t(Unit - 'a' + 'A');
    if (Unit < 128)
        return Unit;
    return QChar(Unit).toUpper().unicode();
}

// A tag's attribute names, grouped once by their first character in capitals: an attribute is
// compared only with the names that can match it. Up to 64 names.
class AttributeTable
{
public:
    AttributeTable(std::initializer_list<const char *> Names);
    // The first name in table order that the text begins with (ignoring case), as its index + 1,
    // with its length; 0 when none.
    int Match(QStringView Text, qsizetype &Length) const;
    const char *First() const { return m_names.empty() ? "" : m_names.front(); }

private:
    static constexpr size_t kOther = 128; // names beginning with a character beyond ASCII
    std::vector<const char *> m_names;
    std::vector<std::u16string> m_capitals;      // the names in capitals, as the text is compared
    std::array<quint64, kOther + 1> m_byFirst{}; // a bit for each name that may match
};

class TParser
{
public:
    explicit TParser(const QString &Text);
    // Over a text the caller keeps alive and unchanged while the scanner lives.
    explicit TParser(QStringView Text);

    void SkipBlanks();
    // Skips blanks and the token (compared ignoring case).
    void Expect(const QString &Token);
    // The first token in table order that the text begins with (ignoring case), as its index + 1;
    // 0 when none.
    int ExpectOneOf(std::initializer_list<const char *> Tokens);
    int ExpectOneOf(const AttributeTable &Tokens);
    // The text up to the delimiter (ignoring case; for a single blank a CR counts too, the earlier
    // wins) becomes the token and the position moves past the delimiter. False when not found; the
    // position then stays.
    bool ScanUntil(const QString &Delimiter);
    // Skips blanks; the rest of the text, which is then consumed.
    QString Rest();
    QStringView RestView();
    void NonStrict() { m_strict = false; }
    void Strict() { m_strict = true; }
    // The error flag, cleared.
    bool ErrorOccurred();
    void error(const QString &Message);

    const QString &Token() const;
    // The token where it stands in the text, without making a string of it.
    QStringView TokenView() const { return m_text.mid(m_tokenStart, m_tokenLength); }
    qsizetype Position() const { return m_position; }
    bool AtEnd() const { return m_position >= m_text.size(); }

    // Value readers; each switches to non-strict first.
    // "=" and the text up to the next blank or CR (the rest of the tag when none follows), without
    // one leading and one trailing double quote.
    QString ReadValue();
    // ReadValue without making a string: a part of the text, valid while the text is.
    QStringView ReadValueView();
    // ReadValue as a number clamped to Min..Max; Default when it is no number.
    int ReadInt(int Min, int Max, int Default);
    // "=", a double quote and the text up to the next one; empty when any step failed.
    QString ReadQuoted();
    QStringView ReadQuotedView();

private:
    bool readQuoted();
    // error() with a message made only in strict mode: every attribute loop ends in a failed step,
    // whose message nobody reads.
    template<typename F> void fail(F MakeMessage)
    {
        if (m_strict)
            error(MakeMessage());
        else
            m_error = true;
    }

    QString m_owned; // the text, unless the caller keeps it
    QStringView m_text;
    qsizetype m_position = 0;
    bool m_strict = true;
    bool m_error = false;
    // The token is a part of the text, made a string only when asked for: most values are read as
    // numbers or colours and never need one.
    qsizetype m_tokenStart = 0;
    qsizetype m_tokenLength = 0;
    mutable QString m_token;
    mutable bool m_tokenMade = true;
};

// Runs a tag's attribute loop: for each keyword of the table found at the position (in any order,
// repeated or not), Read gets its index + 1 and reads the value; the loop stops at the first text that
// is no keyword of the table, and at the end of the tag. A Read that answers a bool ends the loop
// with false.
template<typename T, typename F> void ReadAttributesOf(TParser &Parser, const T &Table, F Read)
{
    for (;;) {
        Parser.NonStrict();
        int index = Parser.ExpectOneOf(Table);
        Parser.ErrorOccurred();
        if (index == 0)
            return;
        if constexpr (std::is_same_v<std::invoke_result_t<F, int>, bool>) {
            if (!Read(index))
                return;
        } else {
            Read(index);
        }
    }
}

template<typename F> void ReadAttributes(TParser &Parser, std::initializer_list<const char *> Table, F Read)
{
    ReadAttributesOf(Parser, Table, Read);
}

// The same over a table indexed once (a static of the tag's handler).
template<typename F> void ReadAttributes(TParser &Parser, const AttributeTable &Table, F Read)
{
    ReadAttributesOf(Parser, Table, Read);
}

// Whole numbers the way the system read them: an optional sign, decimal digits or "$" and
// hexadecimal digits, blanks around allowed. False for anything else and for overflow.
bool ParseInteger(QStringView Text, int &Value);
// Characters up to the blank (controls included) removed from both ends.
QString TrimBlanks(const QString &Text);
QStringView TrimBlanks(QStringView Text);
// Upper case character by character, as the system's names compare (no "ß" to "SS").
QString UpperCase(const QString &Text);
QString UpperCase(QStringView Text);
