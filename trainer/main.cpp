#include "trainer/main.h"

#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/res.h"
#include "coursedata/superlearningsupply.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "engine/music.h"
#include "engine/xpage.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/shellopen.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "superlearning/air.h"
#include "superlearning/freefall.h"
#include "superlearning/freefallpage.h"
#include "superlearning/scene3dview.h"
#include "superlearning/super3d.h"
#include "superlearning/superdd.h"
#include "superlearning/superfadeform.h"
#include "superlearning/superoptions.h"
#include "superlearning/supersettingsdialog.h"
#include "superlearning/technoview.h"
#include "superlearning/vegas.h"
#include "superlearning/vegaspage.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/common/coursedataload.h"
#include "trainer/common/login.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/userbase.h"
#include "trainer/common/wavedb.h"
#include "trainer/common/xpaths.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/ftree.h"
#include "trainer/pagecodes.h"
#include "trainer/shortcut.h"
#include "trainer/startup.h"
#include "trainer/themenliste.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/trainerdatabase.h"
#include "trainer/veinstellungen.h"
#include "trainer/verben.h"
#include "trainer/vocabularystart.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <memory>

TMain *Main = nullptr;
bool PresentationRunning = false;
qor::RunningLoop *ActiveAir = nullptr;
qor::RunningLoop *ActiveFreeFall = nullptr;
qor::RunningLoop *ActiveTechno = nullptr;
qor::RunningLoop *ActiveSuperDD = nullptr;
qor::RunningLoop *ActiveVegas = nullptr;
qor::RunningLoop *ActiveHighway3D = nullptr;
qor::RunningLoop *ActiveSuper3D = nullptr;

namespace {

const QString FarewellPage = QStringLiteral("bye.htx");

bool isPage(const QString &file, const char *name)
{
    return file.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The rounds run on the trainer's build of the library; the editor's build has none.
TTrainerBibliothek *trainerLibrary()
{
    return dynamic_cast<TTrainerBibliothek *>(Bibliothek);
}

qor::TFreeFall *freeFall()
{
    return dynamic_cast<qor::TFreeFall *>(ActiveFreeFall);
}

qor::TVegas *vegas()
{
    return dynamic_cast<qor::TVegas *>(ActiveVegas);
}

} // namespace

TMain::TMain(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(TMain::ProgramCaption);
    setFixedSize(qor::MainClientWidth, qor::MainClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // A right click on the form is the page's own, never the backdrop's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);

    // The built-in word list, the second source of multiple-choice alternatives.
    if (!Res) {
        try {
            Res = qor::readBuiltInWordList().release();
        } catch (const qor::Error &) {
            Res = nullptr; // a program without its word list offers fewer alternatives
        }
    }
    // A verb file that cannot be read is told; the verb trainer then has no verbs.
    if (!Verbs)
        Verbs = new TVerben;

    XPage = new TXPage(this);
    XPage->setGeometry(0, 0, qor::MainClientWidth, qor::MainClientHeight);
    XPage->SetColorTXT(0);
    XPage->OnKeyDown = [this](TXPage *, int &Key, Qt::KeyboardModifiers) { XPageKeyDown(Key); };
    XPage->OnClick = [this](TXPage *) { XPageClick(); };
    XPage->OnSpecialCode = [this](TXPage *, QString &Code) { XPageSpecialCode(Code); };
    XPage->OnPictureRequest = [this](TXPage *, const QString &Code, QImage &Bmp) {
        XPagePictureRequest(Code, Bmp);
    };
    // The page plays a link's hover sound only while its anchors are followed; the lessons' picture
    // maps say each word the pointer reaches.
    XPage->OnAnkerChange = [](TXPage *, const QString &) {};
    setFocusProxy(XPage);

    XPage->Sonderzeichen = QStringLiteral(u"â;ê;î;ï;ô;û;ç;œ;-;Â;Ê;Î;Ô;Œ;Û;Ç");
    qor::SetStartConditions(*XPage, qor::installedExtensions());

    m_dispatcher.ShowVerbIndex = 0;
    Verbs->Page = XPage;
    if (Bibliothek)
        Bibliothek->Page = XPage;
    if (ThemenListe)
        ThemenListe->Page = XPage;
    ActiveTechno = nullptr;
    ActiveAir = nullptr;
    ActiveSuperDD = nullptr;
    ActiveVegas = nullptr;
    PresentationRunning = false;

    if (Music)
        Music->SetNotifyWindow(this);

    // Check boxes and multiple choices raise their commands from event handlers too: a failure is
    // shown here, never thrown into Qt.
    XPage->OnCommand = [this](TXPage *, const QString &Command) { RunCommandShowingFailure(Command); };
    ShowPage(QStringLiteral(u"main.htx"));
}

TMain::~TMain()
{
    // The page control goes with the form: nothing that outlives it may keep it.
    if (ThemenListe && ThemenListe->Page == XPage)
        ThemenListe->Page = nullptr;
    if (Verbs && Verbs->Page == XPage)
        Verbs->Page = nullptr;
    if (Bibliothek && Bibliothek->Page == XPage)
        Bibliothek->Page = nullptr;
    if (Music)
        Music->SetNotifyWindow(nullptr);
    delete XPage;
    XPage = nullptr;
    if (Main == this)
        Main = nullptr;
}

void TMain::ShowPage(const QString &File)
{
    XPage->SetXFile(PageBaseDir + QStringLiteral(u"hqor\\") + File);
}

// --- commands, codes and pictures ----------------------------------------------------------------

void TMain::PageCommand(const QString &Command)
{
    m_dispatcher.Run(Command);
}

void TMain::XPageSpecialCode(QString &Code)
{
    qor::AnswerSpecialCode(Code, qor::installedExtensions());
}

void TMain::XPagePictureRequest(const QString &Code, QImage &Bmp)
{
    qor::DrawUserPicture(Code, Bmp);
}

void TMain::ShowVocabularyStart()
{
    if (Music)
        Music->Stop();
    // Whatever a mode wrote into the caption (a title, the frame rate) ends with it.
    UpdateCaption();
    qor::FillVocabularyStart(*XPage);
    ShowPage(QStringLiteral(u"vokabeln.htx"));
}

void TMain::StartQuery()
{
    qor::processPendingMessages();
    TTrainerBibliothek *library = trainerLibrary();
    if (!library || !library->Einstellungen)
        return;
    library->PrepareRound();
    library->ShowTask(0, library->Einstellungen->GetProRunde());
}

void TMain::StartSuperlearning()
{
    qor::processPendingMessages();
    if (qor::SuperlearningSupply *supply = qor::superlearningSupply())
        supply->StartSuperlearningOrder();
    if (SuperOptions && SuperOptions->Musik && Music)
        Music->PlayNextDirect();
    PendingCommand = QStringLiteral(u"§vstart");
    const TVocEinstellungen *settings = qor::trainingSettings();
    const int mode = settings ? settings->GetModus() & 0x7F : 0;
    switch (mode) {
    case 1:
    case 2:
        qor::RunSuperFade(mode, this, [this](int &Key) { HandleHotKeys(Key); });
        break;
    case 3:
        qor::RunTechnoStyle(*XPage, ActiveTechno, PresentationRunning);
        break;
    case 4:
    case 5: {
        qor::TXPageScreen screen(XPage);
        std::unique_ptr<qor::TBackgroundPresentation> board;
        if (mode == 4)
            board = std::make_unique<qor::TSuperDD>();
        else
            board = std::make_unique<qor::TAir>();
        qor::RunningLoop *&active = mode == 4 ? ActiveSuperDD : ActiveAir;
        active = board.get();
        // A run that ends by an error must not leave the global pointing at a freed board.
        const auto done = qScopeGuard([&active] {
            PresentationRunning = false;
            active = nullptr;
        });
        board->Page = &screen;
        XPage->unsetCursor();
        XPage->EnableInput();
        PresentationRunning = true;
        board->Run();
        break;
    }
    case 6:
        // The game starts from its intro page; nothing else happens here.
        ShowPage(QStringLiteral(u"freefall\\intro.htx"));
        return;
    case 7:
        ShowPage(QStringLiteral(u"vegas\\intro.htx"));
        return;
    case 8:
    case 9:
        qor::RunScene3D(
            mode, *this, *XPage, mode == 8 ? ActiveSuper3D : ActiveHighway3D, PresentationRunning,
            [this](QKeyEvent *event) { Scene3DKey(event); }, [this] { StopPresentation(); });
        break;
    default:
        // A mode offered on the start page but not built into this program says so instead of
        // silently going back to the start page.
        if (mode != 0) {
            const QString name = ModusDisplayName(mode);
            ShowMessageBox(
                name.isEmpty()
                    ? QStringLiteral(u"Diese Lernart gibt es in dieser Version nicht.")
                    : QStringLiteral(u"Die Lernart \"%1\" gibt es in dieser Version noch nicht.").arg(name),
                qor::MB_ICONINFORMATION);
        }
        break;
    }
    if (Music)
        Music->Stop();
    ShowVocabularyStart();
}

void TMain::StopPresentation()
{
    // The first one found, and no other.
    for (qor::RunningLoop *loop : {ActiveAir, ActiveFreeFall, ActiveTechno, ActiveSuperDD, ActiveVegas,
                                   ActiveHighway3D, ActiveSuper3D}) {
        if (loop) {
            loop->Stop();
            return;
        }
    }
}

void TMain::ShowSuperSettings()
{
    // The vocabulary start page shows the speech switch.
    const bool speechChanged = qor::RunSuperSettingsDialog(nullptr);
    // A title tried in the dialog stopped with it.
    UpdateCaption();
    if (speechChanged)
        ShowVocabularyStart();
}

// --- Free Fall -------------------------------------------------------------------------------------

void TMain::StartFreeFall()
{
    if (!ActiveFreeFall)
        ActiveFreeFall = new qor::TFreeFall(UserBase ? UserBase->UserName : QString());
    qor::TFreeFall *game = freeFall();
    // A start from the game's own page while it runs would nest a second loop in the first.
    if (!game || game->Running())
        return;
    qor::FreeFallPage page(*XPage);
    page.OnRecord = [](int Points) {
        TTrainerBibliothek *library = trainerLibrary();
        if (!UserBase || !library || library->SuperIndex < 0 || library->SuperIndex >= library->Items.size())
            return;
        const TVokabel &entry = library->Items[library->SuperIndex];
        UserBase->RecordResult(entry.Vokabel, entry.Deutsch, entry.Wortart, Points, u'f');
    };
    game->Page = &page;
    XPage->unsetCursor();
    XPage->EnableInput();
    game->Run();
    game->Page = nullptr;
    // The game's results reach the user file now, not only at log-off.
    qor::saveLearningRecords();
    // "hmfree" while the game ran: it could only be freed now that its loop returned.
    if (m_freeFallFreed) {
        m_freeFallFreed = false;
        if (ActiveFreeFall == game)
            ActiveFreeFall = nullptr;
        delete game;
        return;
    }
    XPage->SetXFile(qor::TFreeFall::HighscorePage);
}

void TMain::FreeFreeFall()
{
    qor::TFreeFall *game = freeFall();
    if (!game)
        return;
    if (game->Running()) {
        game->Stop();
        m_freeFallFreed = true;
        return;
    }
    ActiveFreeFall = nullptr;
    delete game;
}

void TMain::ContinueFreeFall()
{
    if (qor::TFreeFall *game = freeFall())
        game->Continue();
}

void TMain::GuessFreeFallLetter(QChar Letter)
{
    if (qor::TFreeFall *game = freeFall())
        game->GuessLetter(Letter);
}

void TMain::GiveUpFreeFall()
{
    if (qor::TFreeFall *game = freeFall())
        game->GiveUp();
}

// --- Las Vegas ------------------------------------------------------------------------------------

void TMain::StartVegas()
{
    // A start from the game's page while it runs would nest a second game in the first.
    if (ActiveVegas)
        return;
    qor::TVegas game(UserBase ? UserBase->UserName : QString());
    qor::VegasPage page(*XPage);
    page.OnRecord = [](int Points) {
        TTrainerBibliothek *library = trainerLibrary();
        const TVocAufgabe *task = library ? library->Task(0) : nullptr;
        if (!UserBase || !task)
            return;
        const TVokabel &entry = task->Vokabel;
        UserBase->RecordResult(entry.Vokabel, entry.Deutsch, entry.Wortart, Points, u'v');
    };
    game.Page = &page;
    ActiveVegas = &game;
    // A run that ends by an error must not leave the global pointing at the freed game.
    const auto done = qScopeGuard([] {
        PresentationRunning = false;
        ActiveVegas = nullptr;
    });
    XPage->EnableInput();
    PresentationRunning = true;
    game.Run();
    // The game's results reach the user file now, not only at log-off.
    qor::saveLearningRecords();
}

// --- closing ---------------------------------------------------------------------------------------

bool TMain::FormClose()
{
    if (qor::shutdownStarted())
        return true;
    if (isPage(XPage->XFile(), "bye.htx")) {
        Beenden();
        return true;
    }
    StopPresentation();
    // A game asked to stop ends on its own page; the farewell page would come under its feet.
    const bool gameOnItsPage = ActiveVegas || (ActiveFreeFall && isPage(XPage->XFile(), "hm.htx"));
    if (gameOnItsPage)
        return false;
    ShowPage(FarewellPage);
    // Without its farewell page the program could never be closed: end at once.
    if (!isPage(XPage->XFile(), "bye.htx")) {
        Beenden();
        return true;
    }
    return false;
}

void TMain::Beenden()
{
    if (qor::shutdownStarted())
        return;
    if (!QCoreApplication::closingDown())
        qor::processPendingMessages();
    EndProgram();
}

void TMain::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// --- keys, clicks and messages ---------------------------------------------------------------------

void TMain::HandleHotKeys(int &Key)
{
    const bool musicKey = Key == Qt::Key_Up || Key == Qt::Key_Right || Key == Qt::Key_Down;
    if (Music && Music->IsPlaying() && musicKey) {
        if (Key == Qt::Key_Right) {
            Music->PlayNextDirect();
            UpdateCaption();
        } else {
            Music->ChangeVolume(Key == Qt::Key_Up ? 2 : -2);
            setWindowTitle(QStringLiteral("Volume: ") + QString::number(Music->GetVolume()));
            // The volume is one of the Superlearning settings.
            if (SuperOptions)
                SuperOptions->Modified = true;
        }
        Key = 0;
        return;
    }
    // A 3D scene owns the screen while it runs.
    if (Key == Qt::Key_F5 && !ActiveSuper3D) {
        SetWindowMode(!WindowMode);
        Key = 0;
    }
}

void TMain::XPageKeyDown(int &Key)
{
    HandleHotKeys(Key);
    // Free Fall takes every key as a guessed letter, and nothing else happens with it.
    if (ActiveFreeFall) {
        if (Key > 0 && Key <= 0xFFFF)
            GuessFreeFallLetter(QChar(char16_t(Key)));
        return;
    }
    if (ActiveSuper3D) {
        ActiveSuper3D->Stop();
    } else if (ActiveVegas && Key == Qt::Key_Space) {
        if (qor::TVegas *game = vegas())
            game->Claim();
    } else if (ActiveVegas && Key == Qt::Key_Escape) {
        ActiveVegas->Stop();
    }
}

void TMain::Scene3DKey(QKeyEvent *event)
{
    int key = event->key();
    HandleHotKeys(key);
    // Esc leaves either scene, as it leaves Las Vegas ("b3" takes no other key).
    if (key == Qt::Key_Escape) {
        StopPresentation();
        return;
    }
    // Typed characters reach only "super3d": "F" shows or hides its bands, the rest switch GL features.
    auto *scene = dynamic_cast<qor::TSuper3D *>(ActiveSuper3D);
    if (key == 0 || !scene || event->text().isEmpty())
        return;
    const QChar typed = event->text().at(0);
    if (typed.toUpper() == u'F')
        scene->ToggleBands();
    else
        scene->KeyChar(typed);
}

void TMain::XPageClick()
{
    if (qor::TVegas *game = vegas())
        game->Claim();
}

void TMain::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    HandleHotKeys(key);
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TMain::mousePressEvent(QMouseEvent *event)
{
    // A click the page did not use comes up here too; only one beside the page (it is hidden
    // while a 3D scene runs) stops what runs. Las Vegas takes clicks on its page as claims.
    if (XPage->isHidden() || !XPage->geometry().contains(event->position().toPoint()))
        StopPresentation();
    QWidget::mousePressEvent(event);
}

bool TMain::WMSysCommand(int Command)
{
    // Qt delivers no screen-saver request here; the rule stays with the form for a platform that does.
    return Command == SC_SCREENSAVE && PresentationRunning;
}

void TMain::RunPendingCommand()
{
    if (PendingCommand.isEmpty())
        return;
    XPage->SetXPath(PageBaseDir + QStringLiteral(u"hqor\\"));
    // A command that fails is shown once and does not come back with the next message.
    const QString command = PendingCommand;
    PendingCommand.clear();
    RunCommandShowingFailure(command);
}

void TMain::RunCommandShowingFailure(const QString &Command)
{
    try {
        PageCommand(Command);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONEXCLAMATION);
    }
}

void TMain::MusicNotification()
{
    if (!Music)
        return;
    Music->HandleNotify();
    UpdateCaption();
}

void TMain::UpdateCaption()
{
    // A notification can still come after the music stopped: the last title must not stay.
    if (Music && Music->IsPlaying())
        setWindowTitle(qor::path::display(Music->CurrentTitle()));
    else
        setWindowTitle(ProgramCaption);
}

bool TMain::event(QEvent *event)
{
    switch (qor::windowMessageOf(event)) {
    case qor::WM_PAGE_RESULT:
        RunPendingCommand();
        return true;
    case qor::WM_MUSIC_EVENT:
        MusicNotification();
        return true;
    default:
        return QWidget::event(event);
    }
}

// --- what the page commands do ---------------------------------------------------------------------

bool TMain::VerbsExist()
{
    return Verbs != nullptr;
}

bool TMain::LoggedIn()
{
    return UserBase && UserBase->IsLoggedIn();
}

void TMain::ProcessMessages()
{
    qor::processPendingMessages();
}

void TMain::LabCommand(const QString &Piece)
{
    if (ThemenListe)
        ThemenListe->PageCommand(Piece);
}

void TMain::SetVerbActive(int Index, bool Active)
{
    if (Verbs)
        Verbs->SetVerbActive(Index, Active);
}

void TMain::SetTenseActive(int Index, bool Active)
{
    if (Verbs)
        Verbs->SetTenseActive(Index, Active);
}

void TMain::SetVerbMask(const QString &Mask)
{
    if (Verbs)
        Verbs->SetVerbMask(Mask);
}

void TMain::SetTenseMask(const QString &Mask)
{
    if (Verbs)
        Verbs->SetTenseMask(Mask);
}

void TMain::ShowVerbSelection(int Start)
{
    if (Verbs)
        Verbs->ShowVerbSelection(Start);
}

void TMain::SaveVerbSelection()
{
    if (Verbs && !Verbs->SaveVerbSelection())
        ShowMessageBox(QStringLiteral(u"Die Auswahl der Verben konnte nicht gespeichert werden."),
                       qor::MB_ICONSTOP);
}

void TMain::LoadVerbSelection()
{
    if (Verbs)
        Verbs->LoadVerbSelection();
}

void TMain::PrintVerbTablesDialog()
{
    if (Verbs)
        Verbs->PrintVerbTablesDialog();
}

void TMain::ShowVerbList()
{
    if (Verbs)
        Verbs->ShowVerbList();
}

void TMain::ShowVerbTable(int Verb)
{
    if (Verbs)
        Verbs->ShowVerbTable(Verb);
}

bool TMain::PrepareVerbSelection()
{
    return Verbs && Verbs->PrepareVerbSelection();
}

void TMain::NextVerbQuestion(bool NewRound)
{
    if (Verbs)
        Verbs->NextVerbQuestion(NewRound);
}

void TMain::CheckVerbAnswer(const QString &Answer)
{
    if (Verbs)
        Verbs->CheckVerbAnswer(Answer);
}

void TMain::EvaluateAnswer(const QString &Answer)
{
    if (TTrainerBibliothek *library = trainerLibrary())
        library->EvaluateAnswer(Answer);
}

void TMain::NextVocabularyQuestion()
{
    if (TTrainerBibliothek *library = trainerLibrary())
        library->NextQuestion();
}

void TMain::ContinueRound()
{
    if (TTrainerBibliothek *library = trainerLibrary())
        library->ContinueRound();
}

void TMain::ShowEvaluation()
{
    if (TTrainerBibliothek *library = trainerLibrary())
        library->ShowEvaluation(0);
}

void TMain::ShowSearchPage()
{
    if (TTrainerDatabase *database = qor::trainerDatabase())
        database->SearchPage(XPage);
}

void TMain::ShowSearchResult(int Index)
{
    if (TTrainerDatabase *database = qor::trainerDatabase())
        database->ShowResultPage(Index);
}

void TMain::ShowRecordingsDialog()
{
    if (!WaveBase)
        return;
    {
        TWaveDB dialog(this);
        dialog.exec();
    }
    qor::SaveOwnRecordings(*WaveBase);
}

void TMain::SetSelection(const QString &Name)
{
    if (TVocEinstellungen *settings = qor::trainingSettings()) {
        settings->SetSelection(Name);
        qor::saveTrainingSettings();
    }
}

void TMain::SetModus(int Modus)
{
    // Saved at once, like the selection: a kill must not take the learner's last choice.
    if (TVocEinstellungen *settings = qor::trainingSettings()) {
        settings->SetModus(quint8(Modus));
        qor::saveTrainingSettings();
    }
}

void TMain::OpenWebAddress(const QString &Address)
{
    if (!qor::shell().open(Address))
        ShowMessageBox(QStringLiteral(u"Internet-Verbindung konnte nicht geöffnet werden!"),
                       qor::MB_ICONINFORMATION);
}

void TMain::goVocEin()
{
    if (ShowTrainingSettingsDialog(this)) {
        // Saved at once, so that a save that fails is told while the learner still knows the choice.
        qor::saveTrainingSettings();
        ShowVocabularyStart();
    }
}

void TMain::ShowLibraryTree()
{
    if (ShowLibrarySelection(this)) {
        // The selection file is written already; its name in the settings must not wait for the
        // log-off either.
        qor::saveTrainingSettings();
        ShowVocabularyStart();
    }
}

void TMain::ShowPathsDialog()
{
    {
        TXPaths dialog(this);
        dialog.exec();
    }
    // OK may have rewritten the own recordings' paths to the alias "XU:".
    if (WaveBase)
        qor::SaveOwnRecordings(*WaveBase);
}

void TMain::ChangePassword()
{
    if (UserBase)
        UserBase->ChangePassword();
}

void TMain::ComputeStatistics()
{
    if (UserBase)
        UserBase->ComputeStatistics();
    qor::ForgetStatisticsVariables(*XPage);
}

void TMain::LogIn()
{
    LogInUser();
}

void TMain::NewUser()
{
    if (UserBase)
        UserBase->NewUser();
}

void TMain::ChooseUser()
{
    if (UserBase)
        UserBase->ChooseUser();
}

void TMain::RefreshLogin()
{
    XPage->SetCondition(QStringLiteral("login"), LoggedIn());
    XPage->SetXFile(XPage->XFile());
}

void TMain::RemoveShortcuts()
{
    qor::removeShortcutsAfterAsking(qor::path::programFile());
}

void TMain::DeleteProgramKey()
{
    ::DeleteProgramKey();
}

void TMain::Close()
{
    close();
}
