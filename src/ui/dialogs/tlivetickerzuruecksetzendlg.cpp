/*
 * Runs a long task handed in as a function object and collects its lines in a text pane. The
 * single button starts the task and is disabled while it runs. The task gets the dialog itself as
 * its progress port and a callback for the end; the callback and a failed start both lead to
 * LaufBeendet, which switches from FLaeuft to FGelaufen.
 */
#include "ui/dialogs/tlivetickerzuruecksetzendlg.h"

#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/dialogs/formtexte.h"
#include "ui/main/basis/schriften.h"
#include "ui/main/basis/widgethilfen.h"
#include "ui_tlivetickerzuruecksetzendlg.h"
#include "utility/tdatamoduletranslation.h"

TLivetickerZuruecksetzenDlg::TLivetickerZuruecksetzenDlg(TLauf aLauf, QWidget* aParent)
    : QDialog(aParent)
    , ui(std::make_unique<Ui::TLivetickerZuruecksetzenDlg>())
    , FLauf(std::move(aLauf))
    , FUebersetzer(LivetickerZuruecksetzenKontext, FormSprache())
{
    ui->setupUi(this);
    setFixedSize(862, 421);
    ui->RichEditZuruecksetzen->setFont(schriften::Mono(9));
    connect(ui->BtnReinitLiveticker, &QPushButton::clicked, this, &TLivetickerZuruecksetzenDlg::BtnReinitLivetickerClick);
    if (TDataModuleTranslation* modul = DataModuleTranslation())
        connect(modul, &TDataModuleTranslation::SpracheGeaendert, this, &TLivetickerZuruecksetzenDlg::SetSprache);
    TexteAnwenden();
}

TLivetickerZuruecksetzenDlg::~TLivetickerZuruecksetzenDlg() = default;

void TLivetickerZuruecksetzenDlg::SetSprache(TSprache aSprache)
{
    FUebersetzer.SetSprache(aSprache);
    TexteAnwenden();
}

void TLivetickerZuruecksetzenDlg::TexteAnwenden()
{
    WendeFormtexteAn(*this, FUebersetzer);
    setWindowTitle(FUebersetzer.GetTextOrDefault(QStringLiteral("Caption")));
    // Comes after the form's general captions, so that a language change after the run keeps the
    // closing caption.
    if (FGelaufen)
        ui->BtnReinitLiveticker->setText(FUebersetzer.GetTextOrDefault(QStringLiteral("Schliessen")));
}

void TLivetickerZuruecksetzenDlg::BtnReinitLivetickerClick()
{
    if (FGelaufen) {
        accept();
        return;
    }
    if (FLaeuft)
        return;
    ui->BtnReinitLiveticker->setEnabled(false);
    // Set before the task is called, as the task may report its end at once; set afterwards, it
    // would stay true after LaufBeendet had cleared it.
    FLaeuft = true;
    // The operations report their own failures into the pane; the run always ends with the
    // button that closes.
    QPointer<TLivetickerZuruecksetzenDlg> selbst(this);
    // An empty FLauf counts as a start that failed. The callback holds a QPointer, so an end
    // reported after the dialog is gone does nothing.
    const bool gestartet = FLauf && FLauf(*this, [selbst] {
        if (selbst)
            selbst->LaufBeendet();
    });
    if (!gestartet)
        LaufBeendet();
}

void TLivetickerZuruecksetzenDlg::LaufBeendet()
{
    // A task may report its end and also return false; the second call stops here.
    if (FGelaufen)
        return;
    FLaeuft = false;
    FGelaufen = true;
    TexteAnwenden();
    ui->BtnReinitLiveticker->setEnabled(true);
}

void TLivetickerZuruecksetzenDlg::MemoZeile(const QString& aZeile)
{
    ui->RichEditZuruecksetzen->appendPlainText(aZeile);
    RichEditZumEnde(ui->RichEditZuruecksetzen);
}

void TLivetickerZuruecksetzenDlg::Verarbeiten()
{
    // The run never holds this thread: nothing to serve here.
}

#include "moc_tlivetickerzuruecksetzendlg.cpp"
