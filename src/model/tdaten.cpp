#include "model/tdaten.h"

#include "model/teinstellungen.h"
#include "model/tturnier.h"
#include "utility/nxlogging.h"

namespace {

std::unique_ptr<TDaten> GDaten;
int GDatenReferenzzaehler = 0;

void LogReferenzzaehler()
{
    TNxLogger* logger = getDefaultLogger();
    if (logger && logger->isDebug())
        logger->debug(QStringLiteral("TDaten"),
                      QStringLiteral("Daten Referenzzähler: %1").arg(GDatenReferenzzaehler), NXLCAT_NONE);
}

} // namespace

TDaten::TDaten()
    : FEinstellungen(std::make_unique<TEinstellungen>())
{
}

TDaten::~TDaten() = default;

TDaten* TDaten::Create()
{
    if (!GDaten)
        GDaten.reset(new TDaten());
    ++GDatenReferenzzaehler;
    LogReferenzzaehler();
    return GDaten.get();
}

void TDaten::Free()
{
    if (GDatenReferenzzaehler <= 0)
        return;
    --GDatenReferenzzaehler;
    LogReferenzzaehler();
    if (GDatenReferenzzaehler == 0)
        GDaten.reset(); // destroys this instance: nothing may follow
}

int TDaten::Referenzzaehler()
{
    return GDatenReferenzzaehler;
}

void TDaten::SetTurnier(std::unique_ptr<TTurnier> aTurnier)
{
    FTurnier = std::move(aTurnier);
}

int TDaten::GetTransaktionsnummer()
{
    FAktuelleTransaktionsnummer = FNaechsteTransaktionsnummer;
    ++FNaechsteTransaktionsnummer;
    return FAktuelleTransaktionsnummer;
}

void TDaten::SetTransaktionsnummer(int aNr)
{
    FAktuelleTransaktionsnummer = aNr;
    FNaechsteTransaktionsnummer = aNr + 1;
}

TDaten* Daten()
{
    return GDaten.get();
}

std::atomic<int>& IDCounter_Teams()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Spiele()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Tische()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}

std::atomic<int>& IDCounter_Vorrunden()
{
    static std::atomic<int> zaehler{0};
    return zaehler;
}
