/*
 * Turns ticked table types into new disciplines of a tournament. The form has a checkbox and a
 * code field for each combination of kind and type, found by object name; Wahl() gathers them and
 * BtnWeiterClick passes them to MultitableDisziplinenAnlegen. Init has to come first, since the
 * confirm does nothing without a tournament. A refusal is shown and leaves the dialog open; after
 * success the tournament is saved, unless it is a pre-registration, and the dialog closes.
 */
#include "ui/dialogs/tmultitablekonfigdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "engines/tdisziplin.h"
#include "engines/tischzuordnung.h"
#include "engines/vorrundenende.h"
#include "model/disziplinkuerzel.h"
#include "model/ports/iworkerbus.h"
#include "model/tdatenbankaktion.h"
#include "model/tdaten.h"
#include "model/tturnier.h"
#include "ui/dialogs/formtexte.h"
#include "ui/dialogs/kuerzeleingabe.h"
#include "ui_tmultitablekonfigdlg.h"
#include "utility/nxlogging.h"
#include "utility/tdatamoduletranslation.h"
#include "utility/textkatalog.h"

namespace {

const QString kModulTmultitablekonfigdlg = QStringLiteral("MultitableKonfigDlg");

constexpr int kErsterSlot = 13;
constexpr int kKategorieMultitable = 5;

// Builds an object name from prefix, type name and kind: "CheckBox", false and 1 give "CheckBox",
// the name at index 1, then "Doppel". The widgets in the form have to be named exactly like this,
// or findChild returns null.
QString Name(const char* aVor, bool aEinzel, int aTischtyp)
{
    return QString::fromLatin1(aVor) + TischtypNamen().at(aTischtyp)
         + (aEinzel ? QStringLiteral("Einzel") : QStringLiteral("Doppel"));
}

} // namespace

tl::expected<void, QString> MultitableDisziplinenAnlegen(TTurnier& aTurnier, const std::vector<TMultitableWahl>& aWahl)
{
    // Gathered in ascending order before anything is created, so the comparison below can still
    // refuse without a trace. With 13 taken and 14 and 15 free, two choices get 14 and 15.
    std::vector<int> frei;
    for (int slot = kErsterSlot; slot < TTurnier::AnzahlDisziplinen; ++slot) {
        if (!aTurnier.Disziplin(slot))
            frei.push_back(slot);
    }
    if (frei.size() < aWahl.size())
        return tl::make_unexpected(
            QStringLiteral("Für %1 Tischtypen sind nur %2 freie Disziplinplätze vorhanden. Bitte weniger Tischtypen auswählen.")
                .arg(aWahl.size())
                .arg(frei.size()));
    const TDaten* daten = Daten();
    IWorkerBus* bus = WorkerBus();
    // Each discipline is in the tournament before the next one is built, so VergebeneKuerzel also
    // sees the codes given earlier in this loop. Two equal codes in one choice are told apart that
    // way.
    for (std::size_t i = 0; i < aWahl.size(); ++i) {
        const TMultitableWahl& wahl = aWahl[i];
        auto neu = std::make_unique<TDisziplin>();
        neu->SetEinzel(wahl.Einzel);
        neu->SetKategorie(kKategorieMultitable);
        neu->SetTischtyp(wahl.Tischtyp);
        neu->SetBeendet(false);
        // The code names the discipline's folder and snapshots: what cannot is made a code
        // that can, as a file's code is when read, and one another discipline of the
        // tournament has (the same type's doubles and singles default to the same code) is
        // made free.
        neu->SetBezeichnung(FreiesKuerzel(KuerzelFuerSlot(wahl.Bezeichnung.trimmed(), frei[i]), {}, VergebeneKuerzel(aTurnier)));
        neu->SetBezeichnungLang((wahl.Einzel ? QStringLiteral("Einzelvorrunde ") : QStringLiteral("Doppelvorrunde "))
                                + TischtypNamen().at(wahl.Tischtyp));
        neu->SetID(frei[i]);
        neu->SetNachtraeglich(false);
        neu->SetTurnierID(static_cast<int>(aTurnier.ID()));
        // Fetched before the move: neu is empty afterwards, and the steps below still need the
        // object, which the tournament then holds.
        TDisziplin* disziplin = neu.get();
        aTurnier.SetDisziplin(frei[i], std::move(neu));
        // The discipline goes to the central database straight away, not through the journal.
        if (daten && bus && daten->MitDatenbank())
            bus->Post(WorkerTaskDatenbank, NachrichtDatenbankAktion,
                      QVariant::fromValue(TDatenbankAktion(disziplin, AKTION_DISZIPLIN_ERSTELLEN)));
        // Comes after the code is set, as the folder is named by it.
        disziplin->SetBackupVerz();
    }
    return {};
}

TMultitableKonfigDlg::TMultitableKonfigDlg(QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TMultitableKonfigDlg>())
    , FUebersetzer(QStringLiteral("MultitableKonfigDlg"), FormSprache())
{
    ui->setupUi(this);
    WendeFormtexteAn(*this, FUebersetzer);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TMultitableKonfigDlg::SetSprache);
    setWindowFlag(Qt::Window, true);
    FMeldung = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
    for (bool einzel : {false, true}) {
        for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
            // clicked reports the user's clicks and not setChecked(), so ticks set by code do not
            // reach CheckTischzuordnungen.
            connect(CheckBox(einzel, typ), &QCheckBox::clicked, this, &TMultitableKonfigDlg::CheckTischzuordnungen);
            KuerzelEingabe(*EditBezeichnung(einzel, typ), false);
        }
    }
    connect(ui->BtnWeiter, &QPushButton::clicked, this, &TMultitableKonfigDlg::BtnWeiterClick);
}

TMultitableKonfigDlg::~TMultitableKonfigDlg() = default;

void TMultitableKonfigDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    WendeFormtexteAn(*this, FUebersetzer);
}

QCheckBox* TMultitableKonfigDlg::CheckBox(bool aEinzel, int aTischtyp) const
{
    return findChild<QCheckBox*>(Name("CheckBox", aEinzel, aTischtyp));
}

QLineEdit* TMultitableKonfigDlg::EditBezeichnung(bool aEinzel, int aTischtyp) const
{
    return findChild<QLineEdit*>(Name("JvEditBezeichnung", aEinzel, aTischtyp));
}

void TMultitableKonfigDlg::Init(TTurnier* aTurnier, bool aVoranmeldung)
{
    FTurnier = aTurnier;
    FVoranmeldung = aVoranmeldung;
    // Reset here as well, so that a dialog used again does not still read as confirmed.
    FAbgebrochen = true;
    for (bool einzel : {false, true}) {
        for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
            // A type without such a panel in the form is simply passed over.
            if (QWidget* panel = findChild<QWidget*>(Name("PnlMaxTeilnehmer", einzel, typ)))
                panel->setVisible(aVoranmeldung);
        }
    }
    ui->LblMaxTeilnehmerDoppel->setVisible(aVoranmeldung);
    ui->LblMaxTeilnehmerEinzel->setVisible(aVoranmeldung);
    const bool doppel = aTurnier && aTurnier->GemeinsameVorrundeDoppel();
    const bool einzel = aTurnier && aTurnier->GemeinsameVorrundeEinzel();
    // Only one kind with a common preliminary: only its group, in a narrow window.
    if (doppel != einzel) {
        ui->GroupBoxTischtypenEinzel->setVisible(einzel);
        ui->GroupBoxTischtypenDoppel->setVisible(doppel);
        adjustSize();
        // After adjustSize(), so the height already fits the one visible group and just the width
        // is fixed.
        resize(378, height());
    }
}

std::vector<TMultitableWahl> TMultitableKonfigDlg::Wahl() const
{
    // Doubles come first, then singles, each by ascending type. This order decides which choice
    // gets which slot.
    std::vector<TMultitableWahl> wahl;
    for (bool einzel : {false, true}) {
        for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
            const QCheckBox* box = CheckBox(einzel, typ);
            if (box->isEnabled() && box->isChecked())
                wahl.push_back({einzel, typ, EditBezeichnung(einzel, typ)->text()});
        }
    }
    return wahl;
}

void TMultitableKonfigDlg::CheckTischzuordnungen()
{
    // Counts the ticked doubles (d) and singles (s). With both common preliminaries each kind
    // needs at least one type, so d = 2 and s = 0 leaves the button disabled. With neither, the
    // button keeps its state.
    int d = 0;
    int s = 0;
    for (int typ = 1; typ <= AnzahlTischtypen; ++typ) {
        d += CheckBox(false, typ)->isChecked() ? 1 : 0;
        s += CheckBox(true, typ)->isChecked() ? 1 : 0;
    }
    const bool doppel = FTurnier && FTurnier->GemeinsameVorrundeDoppel();
    const bool einzel = FTurnier && FTurnier->GemeinsameVorrundeEinzel();
    if (doppel && einzel)
        ui->BtnWeiter->setEnabled(d >= 1 && s >= 1);
    else if (doppel)
        ui->BtnWeiter->setEnabled(d > 0);
    else if (einzel)
        ui->BtnWeiter->setEnabled(s > 0);
}

void TMultitableKonfigDlg::BtnWeiterClick()
{
    if (!FTurnier)
        return;
    // A refusal returns before FAbgebrochen is cleared, so the user can untick types and confirm
    // again.
    if (const auto angelegt = MultitableDisziplinenAnlegen(*FTurnier, Wahl()); !angelegt) {
        FMeldung(MeldungUebersetzen(angelegt.error(), FUebersetzer.Sprache()));
        return;
    }
    if (!FVoranmeldung) {
        if (TDaten* daten = Daten()) {
            daten->SetXMLDatei(daten->BackupVerz() + FTurnier->Dateiname() + QStringLiteral(".xml"));
            // A failed save is logged and does not stop the confirm: the disciplines already exist
            // in the tournament, and staying open would let a second confirm create them again.
            if (const auto gespeichert = daten->SaveAsXML(); !gespeichert)
                getDefaultLogger()->error(kModulTmultitablekonfigdlg, gespeichert.error(), NXLCAT_NONE);
        }
    }
    FAbgebrochen = false;
    accept();
}

#include "moc_tmultitablekonfigdlg.cpp"
