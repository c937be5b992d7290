// The main window's support items: "Fehlerbericht senden" in the menu "Hilfe" (every role) and
// "Liveticker neu initialisieren" in the menu "Online" (the data owner only; a client does not
// see that menu); and the restore of a running tournament that the start screen offers.

#include "ui/main/tformturnier.h"

#include <algorithm>

#include <QAction>
#include <QPlainTextEdit>

#include "db/tdatenbankworkerbus.h"
#include "engines/disziplinstart.h"
#include "engines/tturniercontroller.h"
#include "model/tdaten.h"
#include "model/tdatendateien.h"
#include "model/teinstellungen.h"
#include "net/tstatusjournal.h"
#include "net/tworkerbus.h"
#include "net/tworkerverbund.h"
#include "ui/dialogs/tfehlerberichtdlg.h"
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"
#include "ui/dialogs/tturnierwiederherstellendlg.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui/main/programmstartdienste.h"
#include "ui_tformturnier.h"
#include "utility/programmpfad.h"
#include "utility/tinidatei.h"

void TFormTurnier::SupportEinrichten()
{
    // The menu tree (MenueEinrichten) puts both items into their menus.
    FActFehlerbericht = new QAction(QStringLiteral("Fehlerbericht senden"), this);
    FActFehlerbericht->setObjectName(QStringLiteral("ActFehlerbericht"));
    connect(FActFehlerbericht, &QAction::triggered, this, &TFormTurnier::ActFehlerberichtExecute);

    FMenuItemReinitLiveticker = new QAction(QStringLiteral("Liveticker neu initialisieren"), this);
    FMenuItemReinitLiveticker->setObjectName(QStringLiteral("MenuItemReinitLiveticker"));
    connect(FMenuItemReinitLiveticker, &QAction::triggered, this, &TFormTurnier::MenuItemReinitLivetickerClick);
}

void TFormTurnier::SupportTexteAnwenden(TSprache aSprache)
{
    FSupportUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(this, FSupportUebersetzer);
}

void TFormTurnier::ActFehlerberichtExecute()
{
    TFehlerberichtDlg dlg(this);
    if (FDaten) {
        TFehlerberichtAngaben angaben;
        angaben.ProgrammVerz = FDaten->ProgrammVerz();
        angaben.Version = FDaten->Dateiversion();
        TProgrammstartDienste eigene;
        IProgrammstartDienste* dienste = FOptionen.StartDienste ? FOptionen.StartDienste : &eigene;
        angaben.LokaleDBVersion = dienste->LokaleSpielerDBVersion();
        const TEinstellungen& einstellungen = FDaten->Einstellungen();
        angaben.RegisterDatei = ProgrammRelativerOrdner(einstellungen.LocalDBPath()) + einstellungen.LocalDBFile();
        dlg.SetAngaben(angaben);
        // The support address is a setting; without one the message names none.
        if (const auto ini = TIniDatei::Laden(FDaten->ProgIni()))
            dlg.SetSupportAdresse(ini->LeseString(QStringLiteral("FEHLERBERICHT"), QStringLiteral("SupportEMail"), QString()));
    }
    ZeigeModal(FFehlerberichtOeffnen, dlg);
}

void TFormTurnier::MenuItemReinitLivetickerClick()
{
    if (!FDaten || !FDaten->MultiuserServer())
        return;
    TLivetickerZuruecksetzenDlg dlg(
        [this](ILadeFortschrittPort& aPane, std::function<void()> aFertig) {
            // The pane is the dialog: its lines and its end come only while it is open.
            auto* dialog = dynamic_cast<QObject*>(&aPane);
            if (FWorker && FWorker->DatenbankBus().LivetickerNeuInitialisieren(
                               dialog, [&aPane](const QString& aZeile) { aPane.MemoZeile(aZeile); }, std::move(aFertig)))
                return true;
            aPane.MemoZeile(QStringLiteral("Der Datenbank-Worker läuft nicht oder kein Turnier ist geladen: nichts gesendet."));
            return false;
        },
        this);
    ZeigeModal(FLivetickerZuruecksetzenOeffnen, dlg);
}

bool TFormTurnier::LaufendesTurnierLaden()
{
    TTurnierWiederherstellenDlg dlg(this);
    dlg.SetAltesTurnierLaden([this](const QString& aDatei) {
        if (FAltesTurnierLaden) {
            FAltesTurnierLaden(aDatei);
        } else if (FDaten) {
            if (const auto geladen = FDaten->LadeTurnierdateiAusDatei(aDatei); geladen && FTurnierAnzeigen)
                FTurnierAnzeigen();
        }
    });
    dlg.SetAuftragErgaenzen([this](TWiederherstellungsAuftrag& aAuftrag) {
        // The journal is read and rewritten with the status worker's appends held off.
        if (FWorker) {
            TStatusjournal* journal = &FWorker->Bus().Statusjournal();
            aAuftrag.JournalExklusiv = [journal](const std::function<void()>& aArbeit) { journal->Exklusiv(aArbeit); };
        }
        aAuftrag.TurnierAnzeigen = FTurnierAnzeigen;
        aAuftrag.JournalAnzeigen = [this, datei = aAuftrag.Journal] { JournalAnzeigen(datei); };
        // What F5 redraws, and "Anmeldungen" while a discipline still takes registrations.
        aAuftrag.AnsichtenAktualisieren = [this] {
            if (FDaten && FDaten->Turnier())
                FUi->MenuItemAnmeldungen->setVisible(AnmeldungenSichtbar(*FDaten->Turnier()));
            AnsichtAktualisieren();
        };
    });
    dlg.Init();
    ZeigeModal(FWiederherstellenOeffnen, dlg);
    if (!dlg.Abgebrochen())
        return true;
    if (FDaten) {
        TurnierVerwerfen(*FDaten);
        FDaten->ClearTische();
    }
    return false;
}

void TFormTurnier::JournalAnzeigen(const QString& aDatei)
{
    const auto zeilen = LeseStatusjournal(aDatei);
    FUi->RichEditStatus->clear();
    if (!zeilen)
        return;
    for (const QString& zeile : zeilen->mid(std::max<qsizetype>(0, zeilen->size() - MaxLogZeilen)))
        FUi->RichEditStatus->appendPlainText(zeile);
    RichEditZumEnde(FUi->RichEditStatus);
}
