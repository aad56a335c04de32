// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for Heavy Weather's main window, for the Windows backend's
// tests. Started in a folder, it writes that folder (UTF-8) to
// "dossier-courant.txt" there, and shows a window titled "Heavy Weather" the
// way its starter asks. When the folder holds "se-montre", it shows itself
// normally whatever it was asked, and once more after it is first minimised
// (then it writes "remontree.txt"). It ends on WM_CLOSE, or after a minute.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT ShowAgain = WM_APP + 1;
constexpr UINT_PTR LifeTimer = 1;
bool showsItself = false;
bool shownAgain = false;

std::wstring currentFolder()
{
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return folder;
}

void writeFile(const wchar_t* name, const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    if (std::FILE* file = _wfopen(name, L"wb")) {
        std::fwrite(utf8.data(), 1, utf8.size(), file);
        std::fclose(file);
    }
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED && showsItself && !shownAgain) {
            shownAgain = true;
            PostMessageW(window, ShowAgain, 0, 0);
        }
        break;
    case ShowAgain:
        ShowWindow(window, SW_RESTORE);
        writeFile(L"remontree.txt", L"1");
        return 0;
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    writeFile(L"dossier-courant.txt", currentFolder());
    showsItself = GetFileAttributesW(L"se-montre") != INVALID_FILE_ATTRIBUTES;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"FenetreHeavyWeather";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Heavy Weather",
                                  WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 200,
                                  nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    SetTimer(window, LifeTimer, 60000, nullptr);
    ShowWindow(window, show);
    if (showsItself)
        ShowWindow(window, SW_RESTORE);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
