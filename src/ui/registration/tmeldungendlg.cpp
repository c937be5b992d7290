/*
 * Asks for a registration file and the discipline it belongs to, and keeps the answers for the
 * caller. The radio buttons set FDisziplinID and FDYPDoppelteams, from which Doppel() derives
 * whether teams are doubles. The file name comes from the chooser through SetFilename; the file
 * itself is not opened here.
 */
#include "ui/registration/tmeldungendlg.h"

#include <QFileDialog>
#include <QRadioButton>

#include <array>

#include "ui_tmeldungendlg.h"

TMeldungenDlg::TMeldungenDlg(QWidget* aParent) : QDialog(aParent), FUi(std::make_unique<Ui::TMeldungenDlg>())
{
    FUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The field shows the file the chooser gave; a typed name would not be what is imported.
    FUi->EdtDateiname->setReadOnly(true);
    // The position in this array is the discipline number, so the order must not change. Doppel()
    // also relies on doubles standing at the even places.
    const std::array<QRadioButton*, 12> radios = {FUi->RadioOD, FUi->RadioOE, FUi->RadioHD, FUi->RadioHE,
                                                  FUi->RadioDD, FUi->RadioDE, FUi->RadioJD, FUi->RadioJE,
                                                  FUi->RadioSD, FUi->RadioSE, FUi->RadioDYEinzel, FUi->RadioDYDoppel};
    for (int i = 0; i < static_cast<int>(radios.size()); ++i) {
        connect(radios[static_cast<std::size_t>(i)], &QRadioButton::toggled, this, [this, i](bool aAn) {
            // Switching buttons fires toggled twice, once for the button going off; only the one
            // going on counts.
            if (!aAn)
                return;
            // Places 10 and 11 share discipline 10 and differ only in the flag: RadioDYEinzel
            // gives 10 with false, RadioDYDoppel 10 with true. RadioHE at place 3 gives 3 and
            // leaves the flag alone.
            FDisziplinID = i <= 10 ? i : 10;
            if (i >= 10)
                FDYPDoppelteams = i == 11;
        });
    }
    connect(FUi->BtnDateiname, &QPushButton::clicked, this, &TMeldungenDlg::BtnDateinameClick);
    connect(FUi->BtnImportieren, &QPushButton::clicked, this, [this] {
        // Set before accept(), so code reacting to the end of the dialog already sees the new
        // value.
        FAbgebrochen = false;
        accept();
    });
    connect(FUi->BtnAbbrechen, &QPushButton::clicked, this, [this] {
        FAbgebrochen = true;
        reject();
    });
}

// Defined here because destroying FUi needs the complete Ui class from ui_tmeldungendlg.h.
TMeldungenDlg::~TMeldungenDlg() = default;

void TMeldungenDlg::SetFilename(const QString& aDatei)
{
    FFilename = aDatei;
    FUi->EdtDateiname->setText(aDatei);
}

bool TMeldungenDlg::Doppel() const
{
    // Even numbers are doubles: 2 gives true, 3 gives false. Discipline 10 is even but can be
    // either, so its own flag decides.
    return FDisziplinID == 10 ? FDYPDoppelteams : FDisziplinID % 2 == 0;
}

void TMeldungenDlg::BtnDateinameClick()
{
    QFileDialog wahl(this, QStringLiteral("Datei mit Meldungen auswählen"));
    wahl.setNameFilter(QStringLiteral("CSV-Datei (*.csv)"));
    wahl.setDefaultSuffix(QStringLiteral("csv"));
    wahl.setFileMode(QFileDialog::ExistingFile);
    // Cancelling the chooser leaves the earlier file name in place.
    if (wahl.exec() == QDialog::Accepted && !wahl.selectedFiles().isEmpty())
        SetFilename(wahl.selectedFiles().constFirst());
}

#include "moc_tmeldungendlg.cpp"
