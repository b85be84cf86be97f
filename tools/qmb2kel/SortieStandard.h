#pragma once

#include <QIODevice>

// Standard output, written by its descriptor. The first write that fails keeps the system's error number
// as the failed call set it (a full disk: ENOSPC), for the exit to say. Not buffered: what the program
// writes here is told once it is on disk.
class SortieStandard : public QIODevice
{
public:
    SortieStandard();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *octets, qint64 taille) override;
};

// Makes the program fail, as GNU tools do, when what it wrote to its standard output did not all reach it
// (a full disk, a closed pipe's reader gone): a caller that reads the project's path must not take an exit
// status of 0 without it. To call once at the start of main, before anything is opened; the check runs
// at exit, and names the cause of the first write that failed.
void verifierSortieStandardALaFin();
