/*
 * Builds ZIP archives on a libzip handle that one TZipDatei owns at a time. Files and byte blocks
 * become libzip sources, pass through one common step that cleans the name and registers the
 * entry, and are written only when the archive is saved. Saving closes the handle, as libzip
 * writes on closing, and opens the same path again so that more can be added. A null handle marks
 * an object that was moved from or could not be reopened; adding and saving then return an error.
 * The folder walk at the end sits on top of these public methods.
 */
#include "utility/zipdatei.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdlib>
#include <cstring>
#include <utility>

#include <zip.h>

namespace {

QString LibzipFehler(zip_error_t* aFehler)
{
    return QString::fromLocal8Bit(zip_error_strerror(aFehler));
}

QString ArchivFehler(zip* aArchiv)
{
    return aArchiv ? LibzipFehler(zip_get_error(aArchiv)) : QStringLiteral("kein Archiv");
}

// Bridges libzip's C callback to the std::function whose address Speichern registers as the state.
void Fortschritt(zip_t*, double aAnteil, void* aZustand)
{
    if (const auto* rueckruf = static_cast<const std::function<void(double)>*>(aZustand); rueckruf && *rueckruf)
        (*rueckruf)(aAnteil);
}

} // namespace

tl::expected<TZipDatei, QString> TZipDatei::Oeffnen(const QString& aPfad)
{
    int fehler = 0;
    zip* archiv = zip_open(QFile::encodeName(aPfad).constData(), ZIP_CREATE, &fehler);
    if (!archiv) {
        // No archive exists that could be asked for its error, so the text is made from the bare
        // code. It is copied into a QString before zip_error_fini releases what e holds.
        zip_error_t e;
        zip_error_init_with_code(&e, fehler);
        const QString text = LibzipFehler(&e);
        zip_error_fini(&e);
        return tl::make_unexpected(QStringLiteral("Archiv %1 kann nicht geöffnet werden: %2").arg(aPfad, text));
    }
    return TZipDatei(archiv, aPfad);
}

// The source is left with a null handle, so its destructor does not discard the archive that now
// belongs here.
TZipDatei::TZipDatei(TZipDatei&& aAndere) noexcept
    : FArchiv(std::exchange(aAndere.FArchiv, nullptr)), FPfad(std::move(aAndere.FPfad)), FBeste(aAndere.FBeste)
{
}

TZipDatei& TZipDatei::operator=(TZipDatei&& aAndere) noexcept
{
    if (this != &aAndere) {
        // Additions to the replaced archive that were not saved are lost here. Without the
        // self-assignment test the object would discard its own handle.
        if (FArchiv)
            zip_discard(FArchiv);
        FArchiv = std::exchange(aAndere.FArchiv, nullptr);
        FPfad = std::move(aAndere.FPfad);
        FBeste = aAndere.FBeste;
    }
    return *this;
}

TZipDatei::~TZipDatei()
{
    if (FArchiv)
        zip_discard(FArchiv);
}

// ".." is dropped, not resolved: "C:\a\..\b" becomes "a/b". The result can be empty, which
// Hinzufuegen refuses.
QString TZipDatei::Eintragsname(const QString& aRelativ)
{
    QString pfad = aRelativ;
    pfad.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive ("C:") names no folder inside the archive.
    if (pfad.size() >= 2 && pfad.at(1) == QLatin1Char(':') && pfad.at(0).isLetter())
        pfad.remove(0, 2);
    QStringList teile;
    for (const QString& teil : pfad.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (teil != QLatin1String(".") && teil != QLatin1String(".."))
            teile.append(teil);
    }
    return teile.join(QLatin1Char('/'));
}

// Takes over aQuelle in every case: libzip owns it once zip_file_add succeeds, and both error
// paths free it. Callers must not touch it afterwards and must have checked FArchiv before.
tl::expected<void, QString> TZipDatei::Hinzufuegen(const QString& aEintrag, zip_source_t* aQuelle)
{
    const QString name = Eintragsname(aEintrag);
    if (name.isEmpty()) {
        zip_source_free(aQuelle);
        return tl::make_unexpected(QStringLiteral("Leerer Eintragsname für %1").arg(aEintrag));
    }
    const zip_int64_t index =
        zip_file_add(FArchiv, name.toUtf8().constData(), aQuelle, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(aQuelle);
        return tl::make_unexpected(QStringLiteral("%1 kann nicht ins Archiv: %2").arg(name, ArchivFehler(FArchiv)));
    }
    if (FBeste)
        zip_set_file_compression(FArchiv, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    return {};
}

tl::expected<void, QString> TZipDatei::DateiHinzufuegen(const QString& aEintrag, const QString& aDatei)
{
    if (!FArchiv)
        return tl::make_unexpected(QStringLiteral("Archiv ist nicht offen"));
    // Start 0 and length -1 mean the whole file. Its content is read during Speichern, so the file
    // has to stay in place until then.
    zip_source_t* quelle = zip_source_file(FArchiv, QFile::encodeName(aDatei).constData(), 0, -1);
    if (!quelle)
        return tl::make_unexpected(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(aDatei, ArchivFehler(FArchiv)));
    return Hinzufuegen(aEintrag, quelle);
}

tl::expected<void, QString> TZipDatei::DatenHinzufuegen(const QString& aEintrag, const QByteArray& aDaten)
{
    if (!FArchiv)
        return tl::make_unexpected(QStringLiteral("Archiv ist nicht offen"));
    // libzip frees the copy once the archive is written.
    void* kopie = std::malloc(static_cast<std::size_t>(aDaten.size()) + 1);
    // The extra byte requested keeps empty data from asking for malloc(0), which may return null
    // and would look like a lack of memory here.
    if (!kopie)
        return tl::make_unexpected(QStringLiteral("Kein Speicher für %1").arg(aEintrag));
    std::memcpy(kopie, aDaten.constData(), static_cast<std::size_t>(aDaten.size()));
    // The final 1 hands the buffer to the source, which frees it with itself. Only when no source
    // came about does the copy still belong to this method.
    zip_source_t* quelle = zip_source_buffer(FArchiv, kopie, static_cast<zip_uint64_t>(aDaten.size()), 1);
    if (!quelle) {
        std::free(kopie);
        return tl::make_unexpected(QStringLiteral("%1 kann nicht ins Archiv: %2").arg(aEintrag, ArchivFehler(FArchiv)));
    }
    return Hinzufuegen(aEintrag, quelle);
}

tl::expected<void, QString> TZipDatei::Speichern(const std::function<void(double)>& aFortschritt)
{
    if (!FArchiv)
        return tl::make_unexpected(QStringLiteral("Archiv ist nicht offen"));
    // libzip keeps a pointer to this local copy, so it must live until zip_close has finished. The
    // 0.01 limits calls to steps of about one percent.
    std::function<void(double)> rueckruf = aFortschritt;
    if (rueckruf)
        zip_register_progress_callback_with_state(FArchiv, 0.01, Fortschritt, nullptr, &rueckruf);
    // After a failed close the handle stays valid and keeps its entries, so saving can be tried
    // again. The callback has to be removed, since its state would point to a local that is gone.
    if (zip_close(FArchiv) != 0) {
        const QString text = ArchivFehler(FArchiv);
        zip_register_progress_callback_with_state(FArchiv, 0.0, nullptr, nullptr, nullptr);
        return tl::make_unexpected(QStringLiteral("Archiv %1 kann nicht geschrieben werden: %2").arg(FPfad, text));
    }
    // zip_close has freed the handle. Cleared before reopening, it cannot be discarded a second
    // time if Oeffnen fails.
    FArchiv = nullptr;
    // An archive without entries is not written at all; reopening creates it anew.
    auto neu = Oeffnen(FPfad);
    if (!neu)
        return tl::make_unexpected(neu.error());
    // Only the handle is taken over; assigning the whole object would reset FBeste to false. The
    // exchange leaves neu empty, so its destructor does not discard the archive.
    FArchiv = std::exchange(neu->FArchiv, nullptr);
    return {};
}

qint64 TZipDatei::AnzahlEintraege() const
{
    // Entries added but not yet saved are counted too.
    return FArchiv ? zip_get_num_entries(FArchiv, 0) : 0;
}

tl::expected<int, QString> OrdnerHinzufuegen(TZipDatei& aArchiv, const QString& aBasis, const QString& aOrdner,
                                             const TZipFilter& aFilter)
{
    const QDir basis(aBasis);
    QStringList dateien;
    QDirIterator it(aOrdner, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        dateien.append(it.next());
    // A fixed order, so that two reports of the same folder list the same way.
    dateien.sort();
    int anzahl = 0;
    for (const QString& datei : dateien) {
        // A file outside aBasis gets a path with "..", which Eintragsname strips: with base
        // "/a/b", "/a/c/x" becomes "c/x". Should two files end up with the same name, the later
        // one replaces the earlier.
        const QString relativ = TZipDatei::Eintragsname(basis.relativeFilePath(datei));
        const TZipAuswahl auswahl = aFilter ? aFilter(relativ, datei) : TZipAuswahl{};
        if (!auswahl.Aufnehmen)
            continue;
        // Daten that is set but empty still replaces the file and gives an empty entry.
        const auto ergebnis = auswahl.Daten ? aArchiv.DatenHinzufuegen(relativ, *auswahl.Daten)
                                            : aArchiv.DateiHinzufuegen(relativ, datei);
        // Entries added before the error stay in aArchiv and would be written by the next
        // Speichern.
        if (!ergebnis)
            return tl::make_unexpected(ergebnis.error());
        ++anzahl;
    }
    return anzahl;
}
