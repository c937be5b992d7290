// The client's end of the program start: the connection dialog, then the client's views, its
// workers and the link to the data owner. The link downloads the tournament's state and has this
// window rebuild it; until then the client shows no discipline.

#include <QTabWidget>

#include "model/ports/iworkerbus.h"
#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "ui/dialogs/tclientverbindendlg.h"
#include "ui/main/steuerung/trollout.h"
#include "ui/main/programmrolle.h"
#include "ui/main/tformturnier.h"
#include "ui_tformturnier.h"
#include "utility/nxlogging.h"

namespace {

const QString kModul = QStringLiteral("TFormTurnier");

} // namespace

void TFormTurnier::ClientStarten()
{
    if (Rolle(FDaten->Einstellungen().Multiuser(), FDaten->MultiuserServer()) != TRolle::Client)
        return;
    QString server;
    int port = 0;
    {
        TClientVerbindenDlg dialog(this);
        if (FOptionen.ClientVerbindenAnzeige)
            FOptionen.ClientVerbindenAnzeige(dialog);
        else
            dialog.exec();
        if (dialog.Abgebrochen()) {
            // The program ends without its message loop and without any worker.
            FBeenden = true;
            return;
        }
        server = dialog.Server();
        port = dialog.Port();
    }
    getDefaultLogger()->info(kModul, QStringLiteral("Client verbindet mit %1:%2").arg(server).arg(port), NXLCAT_STARTUP);

    // The data owner's menus went with the role (RolleAnwenden); the list of matches not called
    // belongs to whoever calls matches.
    FJvRollOutNichtAufgerufen->hide();
    JvRollOutResize();
    FDaten->StarteBackgroundWorker();
    FDaten->StarteStatusWorker();
    // No discipline until the rebuild shows the downloaded tournament.
    QTabWidget* seiten = FUi->PageControlDisziplinen;
    for (int id = 0; id < TTurnier::AnzahlDisziplinen; ++id) {
        if (QWidget* tab = DisziplinTab(id))
            seiten->setTabVisible(seiten->indexOf(tab), false);
    }
    FDaten->StarteMultiuserClient(server, port);
    // The task registers, downloads the state files and hands the rebuild to this thread.
    if (IWorkerBus* bus = WorkerBus())
        bus->Post(QString(WorkerTaskMultiuser), NachrichtTurnierstatus, {});
}
