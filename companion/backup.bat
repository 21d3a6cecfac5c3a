@echo off
rem Ozodeck: backs up every map of the game's maps folder into mapsbackup.
rem The copies keep the maps' last-modified times, which "Check" compares.
rem %~dp0 is the folder of this file (the ozo folder, with a trailing
rem separator), so it works from any current folder.
if not exist "%~dp0mapsbackup" md "%~dp0mapsbackup"
copy /Y "%~dp0..\maps\*.map" "%~dp0mapsbackup\"
