/*
 * Builds the runs a page consists of and turns character entities into characters. A run is
 * appended either empty, with a format and kind, or ready made, and both ways answer its index.
 * Decoding happens only when a run is constructed with Decode set: its text goes through the
 * search for the first entity, which hands the bare name to the lookup. The list itself never
 * decodes.
 */
#include "engine/fmttext.h"

#include <array>

namespace {

// The Latin-1 entity names in the order of their characters, 160 to 255.
constexpr std::array<const char *, 96> kLatin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

} // namespace

// Inside the initialisers Text is the parameter, not the member. The kind stays rkText until a
// caller changes it.
TXText::TXText(const tHTML_format &Format, bool Decode, const QString &Text)
    : Text(Decode && !Text.isEmpty() ? DecodeFirstEntity(Text) : Text), Format(Format)
{
}

int tFormatted_text_list::AddRun(const tHTML_format &Format, quint8 Kind)
{
    // Made in place: a run is large, and every word of a page becomes one.
    m_runs.emplace_back(Format, false, QString());
    m_runs.back().Kind = Kind;
    // Appending can move the runs in memory, so keep this index rather than a reference to a run.
    return Count() - 1;
}

int tFormatted_text_list::Add(TXText Run)
{
    m_runs.push_back(std::move(Run));
    return Count() - 1;
}

QString DecodeFirstEntity(const QString &Text)
{
    qsizetype amp = Text.indexOf(u'&');
    if (amp < 0)
        return Text;
    qsizetype semi = Text.indexOf(u';', amp + 1);
    QString name = semi < 0 ? Text.mid(amp + 1) : Text.mid(amp + 1, semi - amp - 1);
    QString after = semi < 0 ? QString() : Text.mid(semi + 1);
    // "x&auml;y&auml;" has amp 1 and semi 6: "auml" becomes "ä", and the second entity stays as
    // written.
    return Text.left(amp) + DecodeEntityName(name) + after;
}

QString DecodeEntityName(const QString &Name)
{
    if (Name == QLatin1String("amp"))
        return QStringLiteral("&");
    if (Name == QLatin1String("lt"))
        return QStringLiteral("<");
    if (Name == QLatin1String("gt"))
        return QStringLiteral(">");
    if (Name == QLatin1String("quot"))
        return QStringLiteral("\"");
    // The position in the table gives the character: "auml" is entry 68, so 160 + 68 = 228, "ä".
    // Inserting or dropping a name would shift all those after it.
    for (size_t i = 0; i < kLatin1Names.size(); ++i)
        if (Name == QLatin1String(kLatin1Names[i]))
            return QString(QChar(char16_t(160 + i)));
    return {}; // "nil" and unknown names
}
