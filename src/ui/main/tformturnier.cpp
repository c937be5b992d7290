#include "ui/main/tformturnier.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

#include "db/tdatenbankanbindung.h"
#include "engines/tbackupcontroller.h"
#include "engines/tturniercontroller.h"
#include "model/kozoomeinstellungen.h"
#include "model/sprachwechsel.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/zufall.h"
#include "net/tworkerverbund.h"
#include "ui/display/tinfoablage.h"
#include "ui/dialogs/tergebnisdialoge.h"
#include "ui/dialogs/tturnierstartdlg.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/listen/tergebnisuploadseite.h"
#include "ui/main/listen/tquibserverseite.h"
#include "ui/main/listen/tspielerlisteseite.h"
#include "ui/main/listen/tspielersuche.h"
#include "ui/main/listen/tteilnehmerlisteseite.h"
#include "ui/main/listen/tturnierinfoseite.h"
#include "ui/main/programmrolle.h"
#include "ui/main/tformladenprogrammstart.h"
#include "ui/main/trueckfragedialoge.h"
#include "ui_tformturnier.h"
#include "utility/nxfunktionsspur.h"
#include "utility/nxlogappenderfile.h"
#include "utility/nxlogging.h"
#include "utility/nxlogschreiber.h"
#include "utility/tdatamoduletranslation.h"

namespace {

const QString kModulTformturnier = QStringLiteral("TFormTurnier");

} // namespace

TFormTurnier::TFormTurnier(QWidget* aParent) : TFormTurnier(TOptionen{}, aParent) {}

TFormTurnier::TFormTurnier(TOptionen aOptionen, QWidget* aParent)
    : QMainWindow(aParent)
    , FUi(std::make_unique<Ui::FormTurnier>())
    , FOptionen(std::move(aOptionen))
    , FUebersetzer(QStringLiteral("FormTurnier"))
    , FTimer1(new QTimer(this))
{
    FTimer1->setObjectName(QStringLiteral("Timer1"));
    FTimer1->setInterval(Timer1IntervallMs);
    connect(FTimer1, &QTimer::timeout, this, &TFormTurnier::Timer1Timer);
    if (!FOptionen.AufbauInDerPause)
        Aufbauen();
}

void TFormTurnier::Aufbauen()
{
    if (FAufgebaut)
        return;
    FAufgebaut = true;
    FUi->setupUi(this);
    setFont(schriften::Sans(9));
    for (QPlainTextEdit* pane : {FUi->RichEditUpload, FUi->RichEditStatus, FUi->RichEditLiveticker,
                                 FUi->RichEditKozoomLog, FUi->RichEditTamberinLog})
        LogPaneEinrichten(pane);
    // A live-ticker line says what the central database will not get and why: it wraps rather
    // than hide its end behind a scroll on a laptop's screen.
    FUi->RichEditLiveticker->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long status line must not widen the window past its screen: the label takes the room
    // the bar has, and the whole text stays in the log pane it came from.
    FUi->LblStatus->setSizePolicy(QSizePolicy::Ignored, FUi->LblStatus->sizePolicy().verticalPolicy());
    // What the pages would need never makes the window larger than its screen: the window
    // takes its minimum from them only as far as the screen's work area reaches
    // (MindestgroesseBegrenzen), and the pages share what it has.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    // The separator before the database's offline switch is shown and hidden with it.
    N3 = new QAction(this);
    N3->setObjectName(QStringLiteral("N3"));
    N3->setSeparator(true);
    FUi->MenuItemOnline->insertAction(FUi->MenuItemDatenbankOffline, N3);
    // The language submenu is hidden from the start; its items keep the language's tick.
    FUi->MenuItemSprache->menuAction()->setVisible(false);

    // The expert, streaming and app pages have no tab until the user opens them.
    for (QWidget* seite : {FUi->TabSheetExpert, FUi->TabSheetKozoom, FUi->TabSheetTamberinApp})
        FUi->PageControlDisziplinen->setTabVisible(FUi->PageControlDisziplinen->indexOf(seite), false);

    connect(FUi->ActBeenden, &QAction::triggered, this, &TFormTurnier::ActBeendenExecute);
    ListenseitenEinrichten();
    // The left bar's roll-outs first: the overview puts its re-call area and list into them.
    AnzeigeEinrichten();
    UebersichtEinrichten();
    StartEinrichten();
    KOEndeEinrichten();
    AnmeldungEinrichten();
    AnzeigeEinstellungenEinrichten();
    MeldungenEinrichten();
    OnlineSeitenEinrichten();
    SupportEinrichten();
    ServerseiteEinrichten();
    // Last: the menu tree takes the items the areas above made into its order.
    MenueEinrichten();
    StartablaufEinrichten();
}

TFormTurnier::~TFormTurnier()
{
    // No report of a failing log file reaches this window any more.
    SetNxLogFehlerMelder(nullptr);
    if (TNxLogger* log = getDefaultLogger(); log && log->isTrace())
        log->trace(kModulTformturnier, QStringLiteral("Funktion FormDestroy wird gestartet."), NXLCAT_SHUTDOWN);
    if (FDaten) {
        if (FDaten->Einstellungen().Multiuser()) {
            if (FDaten->MultiuserServer())
                FDaten->StoppeMultiuserServer();
            else
                FDaten->StoppeMultiuserClient();
        }
    }
    FTimer1->stop();
    BildschirmeBeenden();
    if (FDaten) {
        FDaten->SetHauptfenster(nullptr);
        FDaten->SetRueckfrage(nullptr);
        FDaten->SetErgebnisDialoge(nullptr);
        if (TBackupController* backup = GBackupController())
            backup->Free();
        if (TTurnierController* controller = GTurnierController())
            controller->Free();
        // The last release stops the database worker, which writes its finished and pending
        // actions to their files, and frees the tournament and the tables.
        FDaten->Free();
        FDaten = nullptr;
    }
    // The other workers end here, each with a bounded wait.
    FWorker.reset();
    if (IDatenbankAnbindung* installiert = FEigeneDatenbank ? FEigeneDatenbank.get() : FOptionen.Datenbank;
        installiert && DatenbankAnbindung() == installiert)
        SetDatenbankAnbindung(nullptr);
    // A database job still at work past the end's wait may call the layer it read before: the
    // layer then stays until the process ends.
    TDatenbankAnbindung::Freigeben(std::move(FEigeneDatenbank));
    FTranslation.reset();
}

void TFormTurnier::FormCreate()
{
    if (FErstellt)
        return;
    FErstellt = true;

    // 1. The program's log: one file per day in the log folder, everything down to trace.
    TNxLogger* log = getDefaultLogger();
    log->initializeFileLogging(QStringLiteral("Quib"), QStringLiteral(".\\log\\"), QStringLiteral("Quib"), 10,
                               NXLFS_NEWFILES);
    log->SetCurrentLevel(NXLL_TRACE);
    // A log folder that cannot be written is told once in the status line and the status pane;
    // the report comes from the log writer's thread.
    SetNxLogFehlerMelder([this](const QString& aText) {
        QMetaObject::invokeMethod(this, [this, aText] { LogfehlerAnzeigen(aText); }, Qt::QueuedConnection);
    });
    const TNxFunktionsSpur spur(log, kModulTformturnier, QStringLiteral("FormCreate"), NXLCAT_STARTUP);

    // 2. The translation module.
    FTranslation = std::make_unique<TDataModuleTranslation>();
    VerbindeSprachwechsel(*FTranslation);
    if (FAufgebaut)
        SprachwechselVerbinden();

    // 3.
    FBeenden = false;
    SetzeZufallsSeed(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()));

    // 4. The data hub on the database layer, the workers' bus and the controllers.
    if (!FOptionen.Datenbank) {
        FEigeneDatenbank = std::make_unique<TDatenbankAnbindung>();
        SetDatenbankAnbindung(FEigeneDatenbank.get());
    } else {
        SetDatenbankAnbindung(FOptionen.Datenbank);
    }
    FWorker = std::make_unique<TWorkerVerbund>();
    FDaten = TDaten::Create();
    if (FOptionen.NachDatenhub)
        FOptionen.NachDatenhub(*FDaten);
    // The register is read while the start-up window shows and checks the network.
    FDaten->StarteSpielerVorladen();
    TTurnierController::Create();
    TBackupController::Create();

    // 5. Language.
    const auto sprache = static_cast<TSprache>(FDaten->Sprache());
    FTranslation->SetSprache(sprache);
    if (FAufgebaut)
        SpracheAnwenden(sprache);

    // 6. The start-up window; afterwards the hub reaches this window.
    {
        TFormLadenProgrammstart start(this, FOptionen.StartDienste);
        start.Init(TFormLadenProgrammstart::ModusProgrammstart);
        start.SetSchliessPause(FOptionen.StartfensterPauseMs);
        // The start-up window waits out its pause anyway: this window's controls, the hidden
        // information screens and the start screen are built meanwhile instead of before it
        // shows or after it has closed.
        start.SetInDerPause([this] {
            AufbauNachholen();
            BildschirmeEinrichten();
            StartdialogVorbauen();
        });
        start.exec();
        FStartfensterMemo = start.MemoText();
    }
    AufbauNachholen();
    FDaten->SetHauptfenster(this);
    BildschirmeEinrichten();
    FRueckfrage = std::make_unique<TRueckfrageDialoge>(this);
    FDaten->SetRueckfrage(FRueckfrage.get());
    ErgebnisDialogeEinrichten();

    // 7. Data owner: pre-registrations and the result-entry switch's tick.
    if (FDaten->MultiuserServer()) {
        FDaten->LadeVoranmeldungen();
        const QSignalBlocker still(FUi->MenuItemErgebnisseEingeben);
        FUi->MenuItemErgebnisseEingeben->setChecked(FDaten->Einstellungen().ErgebnisEingabe());
    }

    // 8. The offline switch of the central database: with the role's menus (14.).

    // 9.
    FUi->MenuItemUebersicht->setShortcut(QKeySequence(Qt::Key_Home));

    // 10.
    UpdateWiederaufrufe(false);

    // 11. The streaming service's access.
    {
        QString key;
        QString token;
        QString url;
        LadeKozoomEinstellungen(FDaten->KozoomIni(), key, token, url);
        FUi->LabeledEditKey->setText(key);
        FUi->LabeledEditToken->setText(token);
        FUi->LabeledEditURL->setText(url);
        FDaten->SetToken(token);
    }

    // 12.
    FTimer1->start();

    // 13. The database worker on the data owner that works with the central database.
    if (FDaten->MitDatenbank() && FDaten->MultiuserServer()) {
        FDaten->StarteDatenbankWorker();
        // The start-up window could not connect: the status bar says so before the worker's
        // first tick.
        if (!FDaten->DatenbankAktiv())
            DatenbanklabelSetzen(TDatenbankStatus::Keine);
    } else
        FDaten->SetMitDatenbank(false);

    // 14. and the client's menus.
    RolleAnwenden();

    // The player grid of the whole register, sorted by surname, once its page is first shown.
    if (FSpielerliste)
        FSpielerliste->FuelleBeimZeigen();

    // 15. The start screen on the data owner; 16. the client connects to the data owner.
    if (FDaten->MultiuserServer())
        ZeigeTurnierStartDialog();
    else
        ClientStarten();
}

void TFormTurnier::AufbauNachholen()
{
    if (FAufgebaut)
        return;
    Aufbauen();
    SprachwechselVerbinden();
    // As the language's change before the start-up window would have told the controls.
    siLL_FormTurnierChangeLanguage(AktiveSprache());
    for (const QString& fehler : std::exchange(FOffeneLogfehler, QStringList()))
        LogfehlerAnzeigen(fehler);
}

void TFormTurnier::SpracheAnwenden(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(this, FUebersetzer);
    SprachhakenSetzen(aSprache);
    // The pages read the translation module's language.
    FSpielerliste->WendeTexteAn();
    FTeilnehmerliste->WendeTexteAn();
    FTurnierinfo->WendeTexteAn();
    FErgebnisUpload->WendeTexteAn();
    FSpielerSuche->WendeTexteAn();
    UebersichtTexteAnwenden();
    OnlineTexteAnwenden(aSprache);
    SupportTexteAnwenden(aSprache);
    FQuibServerSeite->WendeTexteAn();
    MenueTexteAnwenden(aSprache);
}

void TFormTurnier::showEvent(QShowEvent* aEreignis)
{
    QMainWindow::showEvent(aEreignis);
    if (!FAktiviert)
        FormActivate();
    MindestgroesseBegrenzen();
}

bool TFormTurnier::event(QEvent* aEreignis)
{
    const bool ergebnis = QMainWindow::event(aEreignis);
    // A dialog, a language or a panel changed what the pages need.
    if (aEreignis->type() == QEvent::LayoutRequest || aEreignis->type() == QEvent::ScreenChangeInternal)
        MindestgroesseBegrenzen();
    return ergebnis;
}

void TFormTurnier::MindestgroesseBegrenzen()
{
    QSize mindestens = layout() ? layout()->totalMinimumSize() : QSize();
    if (const QScreen* monitor = screen()) {
        // The frame around the window counts: it too stays on the screen.
        const QRect aussen = frameGeometry();
        const QRect innen = geometry();
        const QSize rahmen(aussen.width() - innen.width(), aussen.height() - innen.height());
        mindestens = mindestens.boundedTo(monitor->availableGeometry().size() - rahmen);
    }
    mindestens = mindestens.expandedTo(QSize(0, 0));
    if (mindestens != minimumSize())
        setMinimumSize(mindestens);
}

void TFormTurnier::FormActivate()
{
    FAktiviert = true;
    // Only the first activation places the window; later ones move and resize nothing.
    if (QScreen* primaer = QGuiApplication::primaryScreen()) {
        if (QWindow* fenster = windowHandle())
            fenster->setScreen(primaer);
        setGeometry(primaer->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormTurnier::ActBeendenExecute()
{
    close();
}

void TFormTurnier::SetSanduhr(bool aSanduhr)
{
    if (aSanduhr == FSanduhr)
        return;
    FSanduhr = aSanduhr;
    if (aSanduhr)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

#include "moc_tformturnier.cpp"
