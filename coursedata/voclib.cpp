#include "coursedata/voclib.h"

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"
#include "platform/winpath.h"

const std::array<QString, 8> WortartKurz = {
    QStringLiteral("Nomen"),    QStringLiteral("Verb"),        QStringLiteral("Adjektiv"),
    QStringLiteral("kl. Wort"), QStringLiteral("Rw. m. V."),   QStringLiteral("Rw. o. V."),
    QStringLiteral("Adverb"),   QStringLiteral("Präposition"),
};
const std::array<QString, 8> WortartLang = {
    QStringLiteral("Nomen"),        QStringLiteral("Verb"),         QStringLiteral("Adjektiv"),
    QStringLiteral("Kleines Wort"), QStringLiteral("Rw. mit Verb"), QStringLiteral("Rw. ohne Verb"),
    QStringLiteral("Adverb"),       QStringLiteral("Präposition"),
};

namespace qor {

bool parseLowByte(const QString &text, quint8 &value)
{
    int v = 0;
    if (!parseIniInteger(text, v))
        return false;
    value = quint8(v & 0xFF);
    return true;
}

} // namespace qor

namespace {

const QLatin1String kCommentPrefix("// ");

// Leading and trailing blanks and control characters (codes up to 32) go.
QString trimLine(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.sliced(b, e - b).toString();
}

// The lines of a library file. CR LF, CR and LF each end a line, so files with LF alone read too;
// a final line end ends the last line and adds no empty one.
class LineReader
{
public:
    explicit LineReader(QString text) : m_text(std::move(text))
    {
        m_lastContent = m_text.size() - 1;
        while (m_lastContent >= 0 && m_text[m_lastContent].unicode() <= 32)
            --m_lastContent;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The next line, trimmed; empty at the end.
    QString next()
    {
        const qsizetype size = m_text.size();
        qsizetype start = m_pos, end = m_pos;
        while (end < size && m_text[end] != u'\r' && m_text[end] != u'\n')
            ++end;
        m_pos = end;
        if (m_pos < size)
            m_pos += (m_text[m_pos] == u'\r' && m_pos + 1 < size && m_text[m_pos + 1] == u'\n') ? 2 : 1;
        if (start < size)
            ++m_line;
        return trimLine(QStringView(m_text).sliced(start, end - start));
    }
    int lineNumber() const { return m_line; }
    // Nothing but blanks, line ends and control characters left: blank lines at the end of a file
    // hold no entry.
    bool restIsBlank() const { return m_pos > m_lastContent; }

private:
    QString m_text;
    qsizetype m_pos = 0;
    qsizetype m_lastContent = -1; // the last character that is no blank or control character
    int m_line = 0;
};

bool holdsText(const TVokabel &v)
{
    return !v.Vokabel.isEmpty() || !v.Bedeutung[0].isEmpty() || !v.Bedeutung[1].isEmpty() ||
           !v.Kontext[0].isEmpty() || !v.Kontext[1].isEmpty();
}

// A field may hold no line break of its own: it would shift every later entry of the file.
QString oneLine(const QString &text)
{
    QString s = text;
    for (QChar &c : s)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return s;
}

} // namespace

TVocLib::TVocLib()
{
    Items.append(Vorlage);
}

TVocLib::~TVocLib() = default;

void TVocLib::Clear(bool AddEmpty)
{
    Items.clear();
    Comments.clear();
    if (AddEmpty)
        Items.append(Vorlage);
    Current = 0;
    FileName.clear();
    Modified = false;
}

bool TVocLib::VocIncomplete(const TVokabel &v)
{
    return v.Vokabel.isEmpty() || v.Bedeutung[0].isEmpty();
}

bool TVocLib::IsIncomplete(int n) const
{
    const TVokabel *v = entry(n);
    return !v || VocIncomplete(*v);
}

int TVocLib::VocCount(bool IncludeEmpty) const
{
    int count = int(Items.size());
    if (!IncludeEmpty && count > 0 && VocIncomplete(Items.last()))
        --count;
    return count;
}

int TVocLib::AppendEmpty()
{
    TVokabel v = Vorlage;
    if (!Items.isEmpty())
        v.Deutsch = Items.last().Deutsch;
    Items.append(v);
    Modified = true;
    return int(Items.size()) - 1;
}

int TVocLib::AddVokabel(const TVokabel &v)
{
    Items.append(v);
    Modified = true;
    return int(Items.size()) - 1;
}

void TVocLib::Delete(int n)
{
    if (n >= 0 && n < Items.size()) {
        Items.removeAt(n);
        Modified = true;
    }
}

int TVocLib::LoadFromFile(const QString &name, bool Replace)
{
    if (!qor::path::fileExists(name))
        return 0;
    // Read first: a file that cannot be read leaves the library as it was.
    const QByteArray data = qor::files::read(name);
    return ReadFromBytes(data, Replace, name);
}

int TVocLib::ReadFromBytes(QByteArrayView data, bool Replace, const QString &name)
{
    ReadError.clear();
    if (Replace)
        Clear(false);
    else if (!Items.isEmpty() && VocIncomplete(Items.last()))
        Items.removeLast();

    // A library saved as UTF-8 by another editor is read as what it is.
    qor::text::Encoding encoding = qor::text::Encoding::Cp1252;
    bool decoded = true;
    QString text = qor::text::decode(data, encoding, decoded);
    bool failed = false;
    try {
        if (!decoded)
            throw qor::FormatError(
                QStringLiteral("Die Bibliothek %1 ist kein lesbarer Text.").arg(qor::path::display(name)));
        // Ten lines an entry.
        qor::limits::checkText(text, name, 10);
    } catch (const qor::FormatError &e) {
        ReadError = e.message();
        failed = true;
        text.clear();
    }
    LineReader lines(std::move(text));
    int count = 0;
    while (!lines.restIsBlank()) {
        QString line = lines.next();
        if (line.startsWith(kCommentPrefix)) {
            Comments.append(line.mid(3));
            continue;
        }
        const int first = lines.lineNumber();
        // A number line that is there must be a number; lines past the end of the data read as
        // empty, and such an entry is told below.
        bool ok = true;
        auto number = [&](quint8 &value) {
            if (lines.atEnd())
                return;
            if (!qor::parseLowByte(lines.next(), value))
                ok = false;
        };
        auto flag = [&] { return !lines.atEnd() && lines.next() != QLatin1String("0"); };
        TVokabel v;
        v.Vokabel = line;
        v.Bedeutung[0] = lines.next();
        v.Bedeutung[1] = lines.next();
        v.Kontext[0] = lines.next();
        v.BedeutungAnzeigen[0] = flag();
        v.Kontext[1] = lines.next();
        v.BedeutungAnzeigen[1] = flag();
        number(v.Wortart);
        if (ok) {
            v.Deutsch = flag();
            number(v.Schwierigkeit);
        }
        if (!ok) {
            ReadError = QStringLiteral(
                            "Die Bibliothek %1 ist ab Zeile %2 beschädigt und wurde nur bis dahin gelesen.")
                            .arg(qor::path::display(name))
                            .arg(lines.lineNumber());
            failed = true;
            break;
        }
        // An entry that the end of the data cuts short is damage (a file cut exactly at the end of an
        // entry looks whole): what it has would be trained as if it were the entry.
        if (lines.lineNumber() < first + 9) {
            ReadError = QStringLiteral(u"Die Bibliothek %1 bricht in Zeile %2 mitten im Eintrag „%3“ ab; "
                                       u"dieser unvollständige Eintrag wurde weggelassen.")
                            .arg(qor::path::display(name))
                            .arg(lines.lineNumber())
                            .arg(v.Vokabel);
            failed = true;
            break;
        }
        AddVokabel(v);
        ++count;
    }

    if (Replace && !failed)
        FileName = name;
    // The trailing empty entry comes back whenever the list could lose it: after a read without
    // entries, and after a last entry that holds any text, which a later save would otherwise drop.
    if (Items.isEmpty() || holdsText(Items.last()))
        AppendEmpty();
    Modified = !Replace;
    return failed ? -2 : count;
}

QStringList TVocLib::LoadRandomOrder(const QStringList &Files, int Limit)
{
    QStringList problems;
    auto read = [&](const QString &name, bool replace) {
        try {
            if (LoadFromFile(name, replace) == -2)
                problems.append(ReadError);
        } catch (const qor::FileError &e) {
            problems.append(e.message());
        }
    };
    Clear(true);
    if (Files.size() == 1) {
        read(Files.first(), true);
    } else {
        QStringList rest = Files;
        while (!rest.isEmpty()) {
            const int i = qor::random(int(rest.size()));
            read(rest[i], false);
            rest.removeAt(i);
            if (Limit > 0 && VocCount(false) > Limit)
                break;
        }
    }
    // A single file that could not be read leaves no trailing entry behind it.
    if (Items.isEmpty() || !VocIncomplete(Items.last()))
        AppendEmpty();
    Modified = false;
    return problems;
}

QByteArray TVocLib::FileBytes() const
{
    QString text;
    auto line = [&text](const QString &s) {
        text += s;
        text += QLatin1String("\r\n");
    };
    // An empty comment would read back as the first line of an entry and shift every entry after
    // it, so it is not written.
    for (const QString &c : Comments)
        if (!trimLine(c).isEmpty())
            line(kCommentPrefix + oneLine(c));
    const int count = VocCount(false);
    for (int i = 0; i < count; ++i) {
        const TVokabel &v = Items[i];
        const QString word = oneLine(v.Vokabel);
        // The format has no escape: such a word would be read as a comment and shift the file.
        if (trimLine(word).startsWith(kCommentPrefix))
            throw qor::FormatError(
                QStringLiteral("Die Vokabel \"%1\" beginnt mit \"// \" und kann so nicht gespeichert werden.")
                    .arg(v.Vokabel));
        line(word);
        line(oneLine(v.Bedeutung[0]));
        line(oneLine(v.Bedeutung[1]));
        line(oneLine(v.Kontext[0]));
        line(v.BedeutungAnzeigen[0] ? QStringLiteral("1") : QStringLiteral("0"));
        line(oneLine(v.Kontext[1]));
        line(v.BedeutungAnzeigen[1] ? QStringLiteral("1") : QStringLiteral("0"));
        line(QString::number(v.Wortart));
        line(v.Deutsch ? QStringLiteral("1") : QStringLiteral("0"));
        line(QString::number(v.Schwierigkeit));
    }
    return qor::toCp1252(text);
}

void TVocLib::WriteToStream(QByteArray &stream)
{
    stream += FileBytes();
    Modified = false;
}

bool TVocLib::SaveToFile(const QString &name)
{
    qor::files::writeAtomic(name, FileBytes());
    FileName = name;
    Modified = false;
    return true;
}

int TVocLib::indexOf(int n) const
{
    int i = n == -1 ? Current : n;
    return i >= 0 && i < Items.size() ? i : -1;
}

TVokabel *TVocLib::entry(int n)
{
    int i = indexOf(n);
    return i < 0 ? nullptr : &Items[i];
}

const TVokabel *TVocLib::entry(int n) const
{
    int i = indexOf(n);
    return i < 0 ? nullptr : &Items[i];
}

template<typename T> void TVocLib::setField(int n, T TVokabel::*field, const T &value)
{
    if (TVokabel *v = entry(n); v && v->*field != value) {
        v->*field = value;
        Modified = true;
    }
}

QString TVocLib::GetVokabel(int n) const
{
    // -2 and -3: the entries before and after the current one, kept inside the list.
    if (n == -2)
        n = qMax(Current - 1, 0);
    else if (n == -3)
        n = qMin(Current + 1, int(Items.size()) - 1);
    const TVokabel *v = entry(n);
    return v ? v->Vokabel : QString();
}

void TVocLib::SetVokabel(int n, const QString &text)
{
    setField(n, &TVokabel::Vokabel, text);
}

QString TVocLib::GetBedeutung(int n, int k) const
{
    const TVokabel *v = entry(n);
    return v && (k == 0 || k == 1) ? v->Bedeutung[k] : QString();
}

void TVocLib::SetBedeutung(int n, int k, const QString &text)
{
    TVokabel *v = entry(n);
    if (v && (k == 0 || k == 1) && v->Bedeutung[k] != text) {
        v->Bedeutung[k] = text;
        Modified = true;
    }
}

QString TVocLib::GetKontext(int n, int k) const
{
    const TVokabel *v = entry(n);
    return v && (k == 0 || k == 1) ? v->Kontext[k] : QString();
}

void TVocLib::SetKontext(int n, int k, const QString &text)
{
    TVokabel *v = entry(n);
    if (v && (k == 0 || k == 1) && v->Kontext[k] != text) {
        v->Kontext[k] = text;
        Modified = true;
    }
}

bool TVocLib::GetBedeutungAnzeigen(int n, int k) const
{
    const TVokabel *v = entry(n);
    return v && (k == 0 || k == 1) && v->BedeutungAnzeigen[k];
}

void TVocLib::SetBedeutungAnzeigen(int n, int k, bool on)
{
    TVokabel *v = entry(n);
    if (v && (k == 0 || k == 1) && v->BedeutungAnzeigen[k] != on) {
        v->BedeutungAnzeigen[k] = on;
        Modified = true;
    }
}

quint8 TVocLib::GetWortart(int n) const
{
    const TVokabel *v = entry(n);
    return v ? v->Wortart : 0;
}

void TVocLib::SetWortart(int n, quint8 wortart)
{
    setField(n, &TVokabel::Wortart, wortart);
}

bool TVocLib::GetDeutsch(int n) const
{
    const TVokabel *v = entry(n);
    return v && v->Deutsch;
}

void TVocLib::SetDeutsch(int n, bool deutsch)
{
    setField(n, &TVokabel::Deutsch, deutsch);
}

quint8 TVocLib::GetSchwierigkeit(int n) const
{
    const TVokabel *v = entry(n);
    return v ? v->Schwierigkeit : 0;
}

void TVocLib::SetSchwierigkeit(int n, quint8 schwierigkeit)
{
    setField(n, &TVokabel::Schwierigkeit, quint8(qMin<int>(schwierigkeit, 4)));
}
