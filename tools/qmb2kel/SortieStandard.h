#pragma once

// Makes the program fail, as GNU tools do, when what it wrote to its standard output did not all reach it
// (a full disk, a closed pipe's reader gone): a caller that reads the project's path must not take an exit
// status of 0 without it. To call once at the start of main; the check runs at exit.
void verifierSortieStandardALaFin();
