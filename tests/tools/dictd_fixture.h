#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A dictd dictionary as Debian installs it: NAME.index (head word, offset and length of its
// article in dictd's base 64) and the articles (NAME.dict.dz holds them gzipped).
struct DictdFiles
{
    QByteArray index, data;
};

inline DictdFiles dictdFiles(const QList<QPair<QString, QString>> &articles)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto number = [](qsizetype v) {
        QByteArray s;
        do {
            s.prepend(digits[v % 64]);
            v /= 64;
        } while (v > 0);
        return s;
    };
    DictdFiles files;
    for (const auto &[head, body] : articles) {
        const QByteArray bytes = body.toUtf8();
        files.index += head.toUtf8() + '\t' + number(files.data.size()) + '\t' + number(bytes.size()) + '\n';
        files.data += bytes;
    }
    return files;
}
