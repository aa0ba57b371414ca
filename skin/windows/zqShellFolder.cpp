// The shell folder and the unit's start-up with the desktop folder.
#include "skin/windows/zqShellFolder.h"

#include <memory>

#include <ole2.h>

namespace {

std::unique_ptr<TzqShellFolder> Desktop;

}   // namespace

TzqShellFolder::TzqShellFolder(IShellFolder* Folder, LPCITEMIDLIST RelativeList, LPCITEMIDLIST AbsoluteList)
    : FFolder(Folder), FItemList(RelativeList ? ILClone(RelativeList) : nullptr),
      FAbsoluteList(AbsoluteList ? ILClone(AbsoluteList) : nullptr)
{
}

TzqShellFolder::~TzqShellFolder()
{
    if (FFolder)
        FFolder->Release();
    ILFree(FItemList);
    ILFree(FAbsoluteList);
}

TzqShellFolderUnit::TzqShellFolderUnit()
{
    // S_FALSE: OLE was started on this thread already; it is still counted.
    const HRESULT started = OleInitialize(nullptr);
    FOleStarted = started == S_OK || started == S_FALSE;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)))
        list = nullptr;
    IShellFolder* folder = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&folder)) && folder)
        Desktop = std::make_unique<TzqShellFolder>(folder, list, list);
    ILFree(list);
}

TzqShellFolderUnit::~TzqShellFolderUnit()
{
    Desktop.reset();
    if (FOleStarted)
        OleUninitialize();
}

TzqShellFolder* DesktopShellFolder()
{
    return Desktop.get();
}
