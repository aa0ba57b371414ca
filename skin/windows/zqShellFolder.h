#pragma once
// A shell folder: the folder's interface with the item list that names it.
// The skin library keeps one for the desktop from program start to end
// (TzqShellFolderUnit), with OLE initialised for the GUI thread meanwhile.

#include <windows.h>

#include <shlobj.h>

class TzqShellFolder {
public:
    // Takes over Folder (one reference) and copies both item lists.
    TzqShellFolder(IShellFolder* Folder, LPCITEMIDLIST RelativeList, LPCITEMIDLIST AbsoluteList);
    ~TzqShellFolder();
    TzqShellFolder(const TzqShellFolder&) = delete;
    TzqShellFolder& operator=(const TzqShellFolder&) = delete;

    IShellFolder* Folder() const { return FFolder; }
    LPCITEMIDLIST ItemList() const { return FItemList; }
    LPCITEMIDLIST AbsoluteList() const { return FAbsoluteList; }

private:
    IShellFolder* FFolder;
    LPITEMIDLIST FItemList;
    LPITEMIDLIST FAbsoluteList;
};

// The unit's start-up and shut-down: OleInitialize and the desktop
// folder; then the reverse. One object lives in every program that the
// skin library skins. The desktop folder is made once, under a critical
// section, by the first unit to start on any thread, and freed by that
// unit; a further unit only starts and ends OLE on its thread.
class TzqShellFolderUnit {
public:
    TzqShellFolderUnit();
    ~TzqShellFolderUnit();
    TzqShellFolderUnit(const TzqShellFolderUnit&) = delete;
    TzqShellFolderUnit& operator=(const TzqShellFolderUnit&) = delete;

private:
    bool FOleStarted = false;
    bool FMadeDesktop = false;
};

// The desktop folder taken at start-up; nullptr before it, after the end,
// or when the shell gave none.
TzqShellFolder* DesktopShellFolder();
