// Control ids of the settings dialog (resource 1000). Plain #defines: read by windres and by the
// portable language reader alike.
#pragma once

#define IDD_SETTINGS 1000

#define IDC_GROUP_RESOLUTION 1001
#define IDC_LIST_RESOLUTION 1002
#define IDC_BUTTON_APPLY 1003
#define IDC_BUTTON_CANCEL 1004
#define IDC_BUTTON_WEBSITE 1005
#define IDC_CHECK_MUSIC 1006
#define IDC_CHECK_DEFAULTRES 1008
#define IDC_RADIO_WIDE 1009
#define IDC_RADIO_STANDARD 1010
#define IDC_LABEL_AMBIENCE 1011
#define IDC_LIST_AMBIENCE 1012
#define IDC_LABEL_SPRITES 1013
#define IDC_LIST_SPRITES 1014
#define IDC_LABEL_ENGINEMODE 1015
#define IDC_LIST_ENGINEMODE 1016
#define IDC_CHECK_FOG 1017
#define IDC_CHECK_CLOUDS 1018
#define IDC_CHECK_PLANETS 1019
