// The settings dialog: shows the host's settings record, saves it on Apply.
#include "settings_dialog.h"

#include <commctrl.h>
#include <stdio.h>

#include "language_file.h"
#include "web_site.h"

namespace {

const LanguageTextId kQualityTexts[3] = {LANG_LOW, LANG_MEDIUM, LANG_HIGH};

bool IsTicked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Tick(HWND dialog, int id, bool ticked) {
  CheckDlgButton(dialog, id, ticked ? BST_CHECKED : BST_UNCHECKED);
}
int Selection(HWND dialog, int id) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}
void Select(HWND dialog, int id, int index) {
  SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
void AddEntry(HWND dialog, int id, const char* text) {
  SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The four entries of the standard or the wide list, then the record's iRes (none if outside).
void FillResolutionList(HWND dialog) {
  SendDlgItemMessageA(dialog, IDC_LIST_RESOLUTION, CB_RESETCONTENT, 0, 0);
  int wide = g_hostSettings.iScr != 0 ? 1 : 0;
  for (const auto& size : kSaverResolutions[wide]) {
    char text[32];
    snprintf(text, sizeof text, "%dx%d", size[0], size[1]);
    AddEntry(dialog, IDC_LIST_RESOLUTION, text);
  }
  int index = g_hostSettings.iRes;
  Select(dialog, IDC_LIST_RESOLUTION, index >= 0 && index <= 3 ? index : -1);
}

// "Use default resolution" ticked: the list source and the list are not used.
void EnableResolutionControls(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDC_RADIO_STANDARD), enable);
  EnableWindow(GetDlgItem(dialog, IDC_RADIO_WIDE), enable);
  EnableWindow(GetDlgItem(dialog, IDC_LIST_RESOLUTION), enable);
}

// iScr from the radio buttons; with neither ticked (a stored value other than 0 and 1) it stays.
void ReadScreenList(HWND dialog) {
  if (IsTicked(dialog, IDC_RADIO_STANDARD)) {
    g_hostSettings.iScr = 0;
  } else if (IsTicked(dialog, IDC_RADIO_WIDE)) {
    g_hostSettings.iScr = 1;
  }
}

void InitDialog(HWND dialog) {
  HostSettings& s = g_hostSettings;
  ApplyLanguageFile(dialog, s.installFolder);

  if (s.iScr == 0) Tick(dialog, IDC_RADIO_STANDARD, true);
  if (s.iScr == 1) Tick(dialog, IDC_RADIO_WIDE, true);
  FillResolutionList(dialog);
  Tick(dialog, IDC_CHECK_DEFAULTRES, s.iDef == 0);
  EnableResolutionControls(dialog, s.iDef != 0);
  Tick(dialog, IDC_CHECK_MUSIC, s.iMus != 0);

  // Only the Direct3D 9 back end is offered.
  AddEntry(dialog, IDC_LIST_ENGINEMODE, "Direct 3D");
  s.iMod = 0;
  Select(dialog, IDC_LIST_ENGINEMODE, 0);

  for (LanguageTextId text : kQualityTexts) {
    AddLanguageTextToList(dialog, IDC_LIST_AMBIENCE, text);
    AddLanguageTextToList(dialog, IDC_LIST_SPRITES, text);
  }
  Select(dialog, IDC_LIST_AMBIENCE, s.iSky);
  Select(dialog, IDC_LIST_SPRITES, s.iSpr);

  Tick(dialog, IDC_CHECK_FOG, s.iFog != 0);
  Tick(dialog, IDC_CHECK_CLOUDS, s.iCld != 0);
  Tick(dialog, IDC_CHECK_PLANETS, s.iPln != 0);
  Tick(dialog, IDC_CHECK_EVERYMONITOR, s.iAll != 0);
}

void Apply(HWND dialog) {
  HostSettings& s = g_hostSettings;
  s.iMod = Selection(dialog, IDC_LIST_ENGINEMODE);
  s.iDef = IsTicked(dialog, IDC_CHECK_DEFAULTRES) ? 0 : 1;
  ReadScreenList(dialog);
  s.iRes = Selection(dialog, IDC_LIST_RESOLUTION);  // -1 when nothing is selected
  s.iMus = IsTicked(dialog, IDC_CHECK_MUSIC) ? 1 : 0;
  s.iSky = Selection(dialog, IDC_LIST_AMBIENCE);
  s.iSpr = Selection(dialog, IDC_LIST_SPRITES);
  s.iFog = IsTicked(dialog, IDC_CHECK_FOG) ? 1 : 0;
  s.iCld = IsTicked(dialog, IDC_CHECK_CLOUDS) ? 1 : 0;
  s.iPln = IsTicked(dialog, IDC_CHECK_PLANETS) ? 1 : 0;
  s.iAll = IsTicked(dialog, IDC_CHECK_EVERYMONITOR) ? 1 : 0;
  HostSaveSettings(s);
}

void OnCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_BUTTON_APPLY:
    case IDOK:  // Enter, from the dialog manager
      Apply(dialog);
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    case IDC_BUTTON_CANCEL:
    case IDCANCEL:  // Esc, from the dialog manager
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    case IDC_BUTTON_WEBSITE:
      OpenWebSite(dialog, g_hostSettings.installFolder);
      break;
  }
  // Immediate effects of the resolution controls.
  if (id == IDC_CHECK_DEFAULTRES) {
    EnableResolutionControls(dialog, !IsTicked(dialog, IDC_CHECK_DEFAULTRES));
  }
  if (id == IDC_RADIO_STANDARD || id == IDC_RADIO_WIDE) {
    ReadScreenList(dialog);
    FillResolutionList(dialog);  // reselects the record's iRes, not the entry picked before
  }
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      break;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      break;
    case WM_CLOSE:  // Cancel, Apply and Alt+F4 all end here
      EndDialog(dialog, 0);
      break;
  }
  return 0;
}

}  // namespace

void RunSettingsDialog(HINSTANCE instance, HWND parent) {
  // Loads the common controls that the manifest selects (version 6, visual styles).
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // A Unicode dialog: the language file's texts are set with the wide functions.
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), parent, SettingsDialogProc, 0);
}
