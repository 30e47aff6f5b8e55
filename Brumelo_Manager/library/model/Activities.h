/*
 * Declares the status texts that commands hand to `beginActivity`, `beginSync`, `change` or
 * `rearrange`. The functions only build strings, so calling one neither starts nor announces
 * anything.
 */
#pragma once

#include "library/LibraryRecords.h"

/// What the status line says while a command of the library runs; see `LibraryState::activity`.
namespace brumelo::activities {

QString deletingTracks(std::size_t count);
QString archivingTracks(std::size_t count);
QString assigningTracks(std::size_t count, int folderNumber);
QString reordering(int folderNumber);
QString converting(std::size_t count);
// A destination without a folder number means the archive.
QString importing(std::size_t count, LibraryImportDestination destination);
QString creatingFolder();
QString renamingFolder(int number);
QString trashingFolder(int number);
QString archivingFolder(int number);
// Restoring uses this text twice, as sync progress and as the activity of its rearranging.
QString restoringCollection();
QString writingTags(std::size_t count);
QString writingCover(std::size_t count);
QString rewritingTrack(const Path &track);
QString trashingFiles(std::size_t count);
QString deletingProfile(const QString &name);
QString removingLeftovers();
QString settlingMoveCopies();
QString countingForeignEntries();
QString cleaningCard();
QString ejectingCard();

} // namespace brumelo::activities
