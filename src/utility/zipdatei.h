#pragma once

// A ZIP archive written with libzip: entries named by paths relative to a base folder with "/",
// never with a drive, "." or ".." part; files are read when the archive is saved. Saving writes
// the archive and keeps it open for more entries, so a long report can be saved step by step.

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

#include <functional>
#include <optional>

struct zip;

class TZipDatei
{
public:
    // Opens aPfad, creating it when missing; an existing archive keeps its entries.
    [[nodiscard]] static tl::expected<TZipDatei, QString> Oeffnen(const QString& aPfad);

    TZipDatei(TZipDatei&& aAndere) noexcept;
    TZipDatei& operator=(TZipDatei&& aAndere) noexcept;
    TZipDatei(const TZipDatei&) = delete;
    TZipDatei& operator=(const TZipDatei&) = delete;
    // Discards what was added since the last Speichern.
    ~TZipDatei();

    // Best compression (deflate level 9) for every entry added from now on.
    void SetBesteKompression(bool aWert) { FBeste = aWert; }

    // Adds the file aDatei as aEintrag (an entry of that name is replaced).
    [[nodiscard]] tl::expected<void, QString> DateiHinzufuegen(const QString& aEintrag, const QString& aDatei);
    // Adds aDaten as aEintrag.
    [[nodiscard]] tl::expected<void, QString> DatenHinzufuegen(const QString& aEintrag, const QByteArray& aDaten);
    // Writes the archive; aFortschritt (0 to 1) while it writes. The archive stays open.
    [[nodiscard]] tl::expected<void, QString> Speichern(const std::function<void(double)>& aFortschritt = {});

    [[nodiscard]] const QString& Pfad() const { return FPfad; }
    [[nodiscard]] qint64 AnzahlEintraege() const;

    // aRelativ made a clean entry name: "\" becomes "/", drive, ".", ".." and empty parts are dropped.
    [[nodiscard]] static QString Eintragsname(const QString& aRelativ);

private:
    TZipDatei(zip* aArchiv, const QString& aPfad) : FArchiv(aArchiv), FPfad(aPfad) {}
    [[nodiscard]] tl::expected<void, QString> Hinzufuegen(const QString& aEintrag, struct zip_source* aQuelle);

    zip* FArchiv = nullptr;
    QString FPfad;
    bool FBeste = false;
};

// What goes into an archive for one file found below a folder: nothing, the file itself, or
// other bytes under its name.
struct TZipAuswahl {
    bool Aufnehmen = true;
    std::optional<QByteArray> Daten;
};
// Decides per file: aRelativ is its path relative to the base folder with "/", aDatei its path.
using TZipFilter = std::function<TZipAuswahl(const QString& aRelativ, const QString& aDatei)>;

// Adds every file below aOrdner (hidden and system files included, sub-folders searched),
// named relative to aBasis, that aFilter takes (no filter: all). Returns the number added; a
// file that cannot be added ends the walk with its error.
[[nodiscard]] tl::expected<int, QString> OrdnerHinzufuegen(TZipDatei& aArchiv, const QString& aBasis,
                                                          const QString& aOrdner, const TZipFilter& aFilter = {});
