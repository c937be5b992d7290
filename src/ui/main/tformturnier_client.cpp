// The client's end of the program start: the connection dialog, then the client's views, its
// workers and the link to the data owner. The link downloads the tournament's state and has this
// window rebuild it; until then the client shows no discipline. The status line follows the
// link: connected, not connected, actions the data owner has not taken yet.

#include <QCloseEvent>
#include <QLabel>

#include "model/ports/irueckfrageport.h"
#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "ui/dialogs/tclientverbindendlg.h"
#include "ui/main/programmrolle.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"
#include "ui/main/basis/widgethilfen.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTformturnierClient = QStringLiteral("TFormTurnier");

} // namespace

// What the link sees of the window; lives as long as the window.
class TClientAnsicht : public QObject, public IMultiuserClientPort
{
public:
    explicit TClientAnsicht(TFormTurnier& aFenster) : QObject(&aFenster), FFenster(aFenster) {}

    void TurnierAnzeigen() override { FFenster.ClientTurnierAnzeigen(); }
    void DisziplinAnzeigen(TDisziplin* aDisziplin) override { FFenster.DisziplinAnzeigen(aDisziplin); }
    void ClientStand(const TMultiuserClientStand& aStand) override { FFenster.ClientStandAnzeigen(aStand); }
    void ClientWiederhergestellt(bool aTurnier, const QString& aMeldung) override
    {
        FFenster.ClientWiederhergestellt(aTurnier, aMeldung);
    }
    void AktionAbgewiesen(const QString& aBeschreibung) override { FFenster.ClientAktionAbgewiesen(aBeschreibung); }

private:
    TFormTurnier& FFenster;
};

IMultiuserClientPort* TFormTurnier::MultiuserClient()
{
    return FClientAnsicht;
}

void TFormTurnier::ClientStarten()
{
    if (Rolle(FDaten->Einstellungen().Multiuser(), FDaten->MultiuserServer()) != TRolle::Client)
        return;
    {
        TClientVerbindenDlg dialog(this);
        ZeigeModal(FOptionen.ClientVerbindenAnzeige, dialog);
        if (dialog.Abgebrochen()) {
            // The program ends without its message loop and without any worker.
            FBeenden = true;
            return;
        }
        FClientServer = dialog.Server();
        FClientPort = dialog.Port();
    }
    getDefaultLogger()->info(kModulTformturnierClient, QStringLiteral("Client verbindet mit %1:%2").arg(FClientServer).arg(FClientPort),
                             NXLCAT_STARTUP);
    FClientAnsicht = new TClientAnsicht(*this);
    if (TDataModuleTranslation* modul = FTranslation.get())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TFormTurnier::ClientTexteAnwenden);

    // The data owner's menus went with the role (RolleAnwenden); the list of matches not called
    // belongs to whoever calls matches.
    FJvRollOutNichtAufgerufen->hide();
    JvRollOutResize();
    FDaten->StarteBackgroundWorker();
    FDaten->StarteStatusWorker();
    // The discipline tabs stay hidden until the rebuild shows the downloaded tournament.
    ClientStandAnzeigen({});
    FDaten->StarteMultiuserClient(FClientServer, FClientPort);
    // The task registers, downloads the state files and hands the rebuild to this thread.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(QString(WorkerTaskMultiuser), NachrichtTurnierstatus, {});
}

void TFormTurnier::ClientTurnierAnzeigen()
{
    if (!FDaten || !FDaten->Turnier())
        return;
    // The client keeps a journal of its own, in its own backup folder of the tournament.
    (void)FDaten->Statusdatei();
    // The replayed lines go through the controllers, as on the data owner; the frames and
    // control panels read the role and offer a client only what it may do.
    TurnierUebernehmenUndAnzeigen();
}

void TFormTurnier::ClientStandAnzeigen(const TMultiuserClientStand& aStand)
{
    // A new download replaces the tournament: its views go first, while it still exists.
    if (aStand.DownloadLaeuft && !FClientStand.DownloadLaeuft && FDaten && FDaten->Turnier())
        AnsichtenFreigeben();
    FClientStand = aStand;
    ClientTexteAnwenden(FUebersetzer.Sprache());
}

void TFormTurnier::ClientWiederhergestellt(bool aTurnier, const QString& aMeldung)
{
    if (aTurnier) {
        AnsichtAktualisieren();
    } else {
        const QString text = aMeldung.isEmpty() ? FClientUebersetzer.GetTextOrDefault(QStringLiteral("KeinTurnier"))
                                                : FClientUebersetzer.GetTextOrDefault(QStringLiteral("Fehler"))
                                                      .arg(MeldungUebersetzen(aMeldung, FClientUebersetzer.Sprache()));
        WriteStatusLog(text);
        getDefaultLogger()->warn(kModulTformturnierClient, text, NXLCAT_RUNNING);
    }
    ClientTexteAnwenden(FUebersetzer.Sprache());
}

void TFormTurnier::ClientAktionAbgewiesen(const QString& aBeschreibung)
{
    const QString text = FClientUebersetzer.GetTextOrDefault(QStringLiteral("Abgewiesen")).arg(aBeschreibung);
    getDefaultLogger()->warn(kModulTformturnierClient, text, NXLCAT_RUNNING);
    WriteStatusLog(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The user entered something that did not count: a box, not only the status line. The
    // reload is under way meanwhile.
    if (IRueckfragePort* rueckfrage = FDaten ? FDaten->Rueckfrage() : nullptr)
        (void)rueckfrage->Bestaetigen(text, TRueckfrageKnoepfe::Ok);
}

void TFormTurnier::ClientTexteAnwenden(TSprache aSprache)
{
    if (!FClientAnsicht)
        return;
    FClientUebersetzer.SetSprache(aSprache);
    const auto text = [this](const char* aID) { return FClientUebersetzer.GetTextOrDefault(QString::fromLatin1(aID)); };
    QString status;
    // A lost link shows as lost, whatever the client was doing.
    if (FClientStand.Registriert && !FClientStand.Verbunden)
        status = text("NichtVerbunden").arg(FClientServer).arg(FClientPort);
    else if (FClientStand.DownloadFehlt)
        status = text("DownloadFehlt");
    else if (FClientStand.DownloadLaeuft)
        status = text("Download");
    else if (FClientStand.Registriert)
        status = text("Verbunden").arg(FClientStand.ClientID).arg(FClientServer).arg(FClientPort);
    else
        status = text("NichtVerbunden").arg(FClientServer).arg(FClientPort);
    if (FClientStand.AusstehendeAktionen > 0)
        status += QStringLiteral(" - ") + text("Ausstehend").arg(FClientStand.AusstehendeAktionen);
    FClientStatus = status;
    FUi->LblStatus->setText(status);
}

void TFormTurnier::closeEvent(QCloseEvent* aEvent)
{
    // The actions stay in the client folder and go out at the next start; the user decides
    // whether to wait for the data owner instead.
    IRueckfragePort* rueckfrage = FDaten ? FDaten->Rueckfrage() : nullptr;
    if (FClientAnsicht && FClientStand.AusstehendeAktionen > 0 && rueckfrage) {
        const QString text =
            FClientUebersetzer.GetTextOrDefault(QStringLiteral("AusstehendBeenden")).arg(FClientStand.AusstehendeAktionen);
        if (rueckfrage->Bestaetigen(text, TRueckfrageKnoepfe::JaNein) != TRueckfrageAntwort::Ja) {
            aEvent->ignore();
            return;
        }
    }
    if (!UploadsBeimBeendenBestaetigt()) {
        aEvent->ignore();
        return;
    }
    QMainWindow::closeEvent(aEvent);
}
