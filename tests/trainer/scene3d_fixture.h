#pragma once

#include "coursedata/folders.h"
#include "platform/zlibstream.h"
#include "superlearning/superoptions.h"
#include "tests/superlearning/scripted_supply.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/main.h"
#include "trainer/trainerbibliothek.h"

#include <memory>

namespace qor::test {

// The trainer's main form with the pages a 3D presentation shows, the Superlearning settings, a
// library in the given presentation mode and the one pair "chat" / "Katze" as the word supply.
class Scene3DFormFixture : public SettingsFixture
{
public:
    explicit Scene3DFormFixture(int mode)
    {
        for (const char *page : {"main.htx", "vokabeln.htx", "loading.htx"})
            tmp.write(QStringLiteral("prog/hqor/") + QLatin1String(page), zlib::deflate("Seite"));
        tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
        make(QStringLiteral("prog/MP3/"));
        PageBaseDir = programDir();
        options = std::make_unique<TSuperOptions>([](const QString &) { return true; });
        options->SetDefaults();
        SuperOptions = options.get();
        Bibliothek = &library;
        library.Einstellungen->SetModus(quint8(mode));
        words = std::make_unique<ScriptedSupply>(
            QList<ScriptedSupply::Entry>{{QStringLiteral("chat"), QStringLiteral("Katze"), {}}});
        form = std::make_unique<TMain>();
        Main = form.get();
    }
    ~Scene3DFormFixture()
    {
        form.reset();
        Main = nullptr;
        words.reset();
        Bibliothek = nullptr;
        SuperOptions = nullptr;
    }

    std::unique_ptr<TSuperOptions> options;
    TTrainerBibliothek library;
    std::unique_ptr<ScriptedSupply> words;
    std::unique_ptr<TMain> form;
};

} // namespace qor::test
