/*
 * Edits the display settings in place: each handler writes its control's state into the settings
 * of the data hub and marks in FAenderungen what has changed. The constructor finds the name boxes
 * by their object names, connects them, applies the texts and only then loads the settings, so
 * that loading runs the same handlers and builds the examples. Place and switch indices tie the
 * boxes, the example labels, the settings and the name tables together, so their orders must
 * agree.
 */
#include "ui/dialogs/teinstellungendlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "model/tdaten.h"
#include "model/teinstellungen.h"
#include "ui/dialogs/formtexte.h"
#include "ui_teinstellungendlg.h"
#include "utility/nxfunktionsspur.h"

namespace {

const QString kModulTeinstellungendlg = QStringLiteral("EinstellungenDlg");

// The position is the place index used by the settings, FBoxen and FBeispiele. The words are also
// parts of the boxes' object names, so they must match the form exactly.
const std::array<const char*, namensanzeige::AnzahlOrte> kOrtNamen{"Vorrunden",  "Uebersicht", "Infofenster",
                                                                   "Anmeldung", "Tabelle",    "Platzierungen"};
// The position is the switch index. Each word ends a box's object name and also forms the text key
// shared by all places, such as CheckBoxSNr.
const std::array<const char*, namensanzeige::AnzahlSchalter> kSchalterNamen{"Vornamen", "SNr", "VornameKurz"};

// Every handler leaves a trace line at its start and its end.
TNxFunktionsSpur Spur(QString aFunktion)
{
    return TNxFunktionsSpur(getDefaultLogger(), kModulTeinstellungendlg, std::move(aFunktion));
}

} // namespace

TEinstellungenDlg::TEinstellungenDlg(QWidget* aParent)
    : QDialog(aParent), ui(std::make_unique<Ui::TEinstellungenDlg>()), FUebersetzer(EinstellungenDlgKontext, FormSprache())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Freezes the size that the form has just set, so the user cannot resize the window.
    setFixedSize(size());
    for (int ort = 0; ort < namensanzeige::AnzahlOrte; ++ort) {
        for (int schalter = 0; schalter < namensanzeige::AnzahlSchalter; ++schalter) {
            // Place 1 and switch 1, for example, give CheckBoxUebersichtSNr.
            const QString name = QStringLiteral("CheckBox%1%2").arg(QLatin1String(kOrtNamen[static_cast<std::size_t>(ort)]),
                                                                   QLatin1String(kSchalterNamen[static_cast<std::size_t>(schalter)]));
            QCheckBox* box = findChild<QCheckBox*>(name);
            // The pointer is used later without a null check, so the form must hold a box for
            // every combination of place and switch.
            FBoxen[static_cast<std::size_t>(ort)][static_cast<std::size_t>(schalter)] = box;
            // The signal toggled also fires when code changes the box, which FormCreate relies on.
            // The indices are captured by value because the loop variables are gone when the
            // handler runs.
            connect(box, &QCheckBox::toggled, this, [this, ort, schalter] { NamensBoxClick(ort, schalter); });
        }
    }
    // Same order as kOrtNamen, because ZeigeBeispiel finds the label by the place index.
    FBeispiele = {ui->LblVorrundenBeispiel,  ui->LblUebersichtBeispiel, ui->LblInfofensterBeispiel,
                  ui->LblAnmeldungBeispiel, ui->LblTabelleBeispiel,    ui->LblPlatzierungBeispiel};
    // The pixels change only by the arrows.
    if (auto* text = ui->EdtPanelhoeheReduzieren->findChild<QLineEdit*>())
        text->setReadOnly(true);
    connect(ui->CheckBoxPlatzierungenFortlaufend, &QCheckBox::toggled, this,
            &TEinstellungenDlg::CheckBoxPlatzierungenFortlaufendClick);
    connect(ui->CheckBoxStatistiken, &QCheckBox::toggled, this, &TEinstellungenDlg::CheckBoxStatistikenClick);
    connect(ui->EdtPanelhoeheReduzieren, &QSpinBox::valueChanged, this, &TEinstellungenDlg::EdtPanelhoeheReduzierenChange);
    connect(ui->BtnSchliessen, &QPushButton::clicked, this, &TEinstellungenDlg::BtnSchliessenClick);
    // Needs FBoxen filled, as it writes a text to every box.
    TexteAnwenden();
    // Runs last because it needs the connections above: setting a box is what makes its example
    // appear.
    FormCreate();
}

TEinstellungenDlg::~TEinstellungenDlg()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("FormDestroy"));
    FDaten = nullptr;
}

void TEinstellungenDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(FUebersetzer.GetTextOrDefault(QStringLiteral("Caption")));
    // A switch is worded alike in every place, so one text goes to its box in each row of FBoxen.
    for (int schalter = 0; schalter < namensanzeige::AnzahlSchalter; ++schalter) {
        const QString text =
            FUebersetzer.GetTextOrDefault(QStringLiteral("CheckBox") + QLatin1String(kSchalterNamen[static_cast<std::size_t>(schalter)]));
        for (const auto& ort : FBoxen)
            ort[static_cast<std::size_t>(schalter)]->setText(text);
    }
}

void TEinstellungenDlg::FormCreate()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("FormCreate"));
    FDaten = Daten();
    if (FDaten) {
        const TEinstellungen& e = FDaten->Einstellungen();
        // A box set to another state runs its handler: the flag is written back unchanged and
        // the example of its place is rebuilt.
        for (int ort = 0; ort < namensanzeige::AnzahlOrte; ++ort) {
            // A box that already has the wanted state sends no signal, so a place with no changing
            // box keeps the label text it has.
            for (int schalter = 0; schalter < namensanzeige::AnzahlSchalter; ++schalter)
                Box(ort, schalter)->setChecked(e.AnzeigeTeams(ort, schalter));
        }
        ui->CheckBoxPlatzierungenFortlaufend->setChecked(e.PlatzierungenFortlaufend());
        ui->CheckBoxStatistiken->setChecked(e.Statistiken());
    }
    // Loading has marked places as changed through the handlers. Clearing the flags here leaves
    // only what the user changes afterwards.
    FAenderungen = {};
    // Without the blocker, setValue would run EdtPanelhoeheReduzierenChange, which writes the
    // setting back and could set the panel flag just cleared.
    const QSignalBlocker still(ui->EdtPanelhoeheReduzieren);
    // The field shows twice the limited setting: 10 appears as 20. Without a data hub it shows 0.
    ui->EdtPanelhoeheReduzieren->setValue(FDaten ? 2 * FDaten->Einstellungen().UebersichtKleinerBegrenzt() : 0);
}

QCheckBox* TEinstellungenDlg::Box(int aOrt, int aSchalter) const
{
    // Valid indices run from 0 to one below the count; all others give nullptr.
    if (aOrt < 0 || aOrt >= namensanzeige::AnzahlOrte || aSchalter < 0 || aSchalter >= namensanzeige::AnzahlSchalter)
        return nullptr;
    return FBoxen[static_cast<std::size_t>(aOrt)][static_cast<std::size_t>(aSchalter)];
}

QLabel* TEinstellungenDlg::BeispielLabel(int aOrt) const
{
    return aOrt >= 0 && aOrt < namensanzeige::AnzahlOrte ? FBeispiele[static_cast<std::size_t>(aOrt)] : nullptr;
}

void TEinstellungenDlg::NamensBoxClick(int aOrt, int aSchalter)
{
    // The trace name is built from the tables, for example CheckBoxTabelleVornamenClick for place
    // 4 and switch 0. They are indexed directly, so both indices must be in range.
    const TNxFunktionsSpur spur = Spur(QStringLiteral("CheckBox%1%2Click")
                   .arg(QLatin1String(kOrtNamen[static_cast<std::size_t>(aOrt)]),
                        QLatin1String(kSchalterNamen[static_cast<std::size_t>(aSchalter)])));
    if (FDaten)
        FDaten->Einstellungen().SetAnzeigeTeams(aOrt, aSchalter, Box(aOrt, aSchalter)->isChecked());
    // Set on every toggle and not taken back when the user restores the old state. This and the
    // example also work without a data hub.
    FAenderungen.SetOrt(aOrt);
    ZeigeBeispiel(aOrt);
}

void TEinstellungenDlg::ZeigeBeispiel(int aOrt)
{
    static const std::array<const char*, namensanzeige::AnzahlOrte> routinen{
        "ZeigeBeispielVorrunden", "ZeigeBeispielUebersicht", "ZeigeBeispielInfofenster",
        "ZeigeBeispielAnmeldung", "ZeigeBeispielTabelle",    "ZeigeBeispielPlatzierungen"};
    const TNxFunktionsSpur spur = Spur(QLatin1String(routinen[static_cast<std::size_t>(aOrt)]));
    // Reads the boxes and not the settings, so the example matches what the user sees.
    BeispielLabel(aOrt)->setText(namensanzeige::Beispiel(Box(aOrt, namensanzeige::Vorname)->isChecked(),
                                                         Box(aOrt, namensanzeige::SNr)->isChecked(),
                                                         Box(aOrt, namensanzeige::VornameKurz)->isChecked()));
}

void TEinstellungenDlg::CheckBoxPlatzierungenFortlaufendClick()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("CheckBoxPlatzierungenFortlaufendClick"));
    // The setter also writes its key when the settings file exists.
    if (FDaten)
        FDaten->Einstellungen().SetPlatzierungenFortlaufend(ui->CheckBoxPlatzierungenFortlaufend->isChecked());
    // Two clicks that cancel each other out still leave the flag set.
    FAenderungen.KORundenPlatzierungGeaendert = true;
}

void TEinstellungenDlg::CheckBoxStatistikenClick()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("CheckBoxStatistikenClick"));
    if (FDaten)
        FDaten->Einstellungen().SetStatistiken(ui->CheckBoxStatistiken->isChecked());
    FAenderungen.StatistikenGeaendert = true;
}

void TEinstellungenDlg::EdtPanelhoeheReduzierenChange()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("EdtPanelhoeheReduzierenChange"));
    // The old value comes from the settings, so there is nothing to compute without them.
    if (!FDaten)
        return;
    TEinstellungen& e = FDaten->Einstellungen();
    // Read before the setter runs, because the comparison below needs the old value.
    const int bisher = e.UebersichtKleiner();
    const int neu = namensanzeige::UebersichtKleinerAus(ui->EdtPanelhoeheReduzieren->text(), bisher);
    e.SetUebersichtKleiner(neu);
    // Unlike the check boxes, this flag needs a real difference. Once set it stays set, even if a
    // later step returns to the first value.
    if (neu != bisher)
        FAenderungen.PanelHoeheGeaendert = true;
}

void TEinstellungenDlg::BtnSchliessenClick()
{
    const TNxFunktionsSpur spur = Spur(QStringLiteral("BtnSchliessenClick"));
    // Nothing is left to store here, as each handler has already written its setting.
    accept();
}

#include "moc_teinstellungendlg.cpp"
