#!/usr/bin/python3
# Made turrets-openpyxl.xlsx once (Debian's python3-openpyxl; the tests do not need it): a
# workbook as another spreadsheet program saves it, from an export of the turret list:
#   varkoss-sheets export TurretSetting.turretList turrets.xlsx
#   /usr/bin/python3 tests/Tools/data/make-turrets-fixture.py turrets.xlsx tests/Tools/data/turrets-openpyxl.xlsx
# openpyxl rewrites the whole package its own way (its own shared strings, styles, relationships).
import sys
import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
columns = {cell.value: cell.column for cell in sheet[1]}
first = next(row for row in range(3, sheet.max_row + 1) if sheet.cell(row, columns["id"]).value == 101)
sheet.cell(first, columns["maxHealth"]).value = 999
sheet.cell(first, columns["lockType"]).value = "PlayerLevel"
sheet.cell(first, columns["nickName"]).value = "改过的机枪塔"
sheet.cell(first, columns["atkSpeed"]).value = 2.5
# A column no field bears, and a new turret kind with only a few cells filled in.
note = sheet.max_column + 1
sheet.cell(1, note).value = "designerNote"
sheet.cell(2, note).value = "string"
sheet.cell(first, note).value = "buffed for the test"
new = sheet.max_row + 1
for name, value in {"id": 199, "type": 9, "level": 1, "maxHealth": 77, "lockType": "None"}.items():
    sheet.cell(new, columns[name]).value = value
book.save(sys.argv[2])
