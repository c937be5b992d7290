#pragma once

// Whole-file writes through a temporary file whose name only this program gives. A write cut
// off (the process killed, the power gone) leaves a file that is recognisably the program's
// own and names the process that wrote it, so that a later write can tell a leftover of a
// writer that has ended from the file of a writer still at work. A file a person or another
// program put into the folder never looks like one.

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

// aInhalt as the whole of aDatei, atomically: written into a temporary file beside aDatei (in
// the folder of its target when aDatei is a link, which stays a link), brought to the disk,
// then renamed over aDatei. A reader sees the old file or the new one, never a part. After a
// failure the temporary file is gone and aDatei as it was; the error names aDatei and why.
[[nodiscard]] tl::expected<void, QString> SchreibeUeberZwischendatei(const QString& aDatei, const QByteArray& aInhalt);

// Removes from aOrdner (that folder only, plain files only) the temporary files of
// SchreibeUeberZwischendatei whose writer has ended: written on this computer by a process that
// no longer runs, or by an earlier process that had this process's id. The file of a write
// still at work (another instance of the program, another thread of this one), of a writer on
// another computer (a shared folder) and every other file stay. Each removal is logged under
// aModul.
void EntferneVerwaisteZwischendateien(const QString& aOrdner, const QString& aModul);

// The name of the temporary file of write aNummer of the process aProzess in its run aLauf on
// the computer aRechner (each a number as the name shows it): what a second instance of the
// program, or a write of an earlier run cut off, leaves in a folder.
[[nodiscard]] QString ZwischendateiName(quint32 aRechner, qint64 aProzess, quint32 aLauf, quint64 aNummer);

// The computer and the run of this process as ZwischendateiName takes them.
[[nodiscard]] quint32 ZwischendateiRechner();
[[nodiscard]] quint32 ZwischendateiLauf();
