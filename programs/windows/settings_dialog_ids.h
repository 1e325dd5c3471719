// The resource and control numbers of the settings dialog, and of the
// notification icon of the bells all day, shared by the resource script and
// the code.
#pragma once

#define IDD_SETTINGS 100
#define IDC_BELLS 1001
#define IDC_QUIET 1002
#define IDC_QUIET_FROM 1003
#define IDC_QUIET_TO 1004
#define IDC_VOLUME 1005
#define IDC_VOLUME_TEXT 1006
#define IDC_STRIKE 1007
#define IDC_MONITORS 1008
#define IDC_NIGHT 1009
#define IDC_NIGHT_TEXT 1010
#define IDC_DRIFT 1011
#define IDC_WATCHES 1012
#define IDC_NEW_YEAR 1013
#define IDC_DATES 1014
#define IDS_NOT_SAVED 2001
#define IDS_BAD_TIME 2002
#define IDS_MONITORS_ALL 2003
#define IDS_MONITORS_PRIMARY 2004
#define IDS_MONITORS_PRIMARY_DARK 2005
#define IDS_WATCHES_CONTINUOUS 2006
#define IDS_WATCHES_DOG 2007
#define IDS_DATES_NOT_MADE 2008
#define IDS_DATES_NOT_OPENED 2009
#define IDS_ALL_DAY_NOT_SET 2010
// The bells all day: the dialog's box, the notification icon's tips and menu.
#define IDC_ALL_DAY 1015
#define IDS_TIP_BELLS_ON 2011
#define IDS_TIP_BELLS_OFF 2012
#define IDM_RINGER 200
#define IDM_STRIKE 201
#define IDM_SETTINGS 202
#define IDM_QUIT 203
