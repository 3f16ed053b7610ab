#!/usr/bin/env python3
"""Reads the ribbon description the writer produced with Python's own
xml.etree (an independent reader) and checks the documented structure: the
root, the header, the ribbon bar's blocks, every element block with its type
name, and texts whose escapes decode back to the original characters.

    check_ribbon_xml.py RIBBONDESC_DUMP_EXE
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.environ['GW_SOURCE_DIR'], 'tests'))
from loadscale import LOAD_SCALE  # noqa: E402

ELEMENT_TYPES = {
    'Button', 'Button_Check', 'Button_Radio', 'Button_Color', 'Button_Undo', 'Button_Palette',
    'Button_Hyperlink', 'Button_Main', 'Button_Main_Panel', 'Button_Launch', 'Label', 'Edit', 'ComboBox',
    'ComboBox_Font', 'Slider', 'Progress', 'Separator', 'Group', 'StatusPane'}


def fail(message):
    raise SystemExit('FAIL: ' + message)


def text(node, path):
    found = node.find(path)
    if found is None:
        fail(f'missing {path} under {node.tag}')
    return (found.text or '').strip()


def check_element(block):
    names = block.findall('ELEMENT_NAME')
    if len(names) != 1:
        fail(f'{block.tag} holds {len(names)} ELEMENT_NAME children')
    kind = names[0].text.strip()
    if kind not in ELEMENT_TYPES:
        fail(f'unknown element type {kind}')
    for child in block.findall('ELEMENTS/ELEMENT'):
        check_element(child)
    return kind


def main():
    exe = sys.argv[1]
    source = os.environ['GW_SOURCE_DIR']
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'ribbon.xml')
        run = subprocess.run([os.path.join(source, 'tools', 'wine-run.sh'), exe, 'Z:' + path],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=100 * LOAD_SCALE)
        if run.returncode != 0:
            fail(f'dump failed ({run.returncode}): {run.stdout.decode(errors="replace")}')
        with open(path, 'rb') as f:
            data = f.read()
    if not data.startswith(b'<DARA_RIBBON>'):
        fail('the document does not begin with the root element')
    if b'\r\n\t<HEADER>' not in data:
        fail('blocks are not indented with CR LF and a tab')
    root = ET.fromstring(data)
    if root.tag != 'DARA_RIBBON':
        fail(f'root is {root.tag}')
    if [child.tag for child in root] != ['HEADER', 'RIBBON_BAR', 'STATUS_BAR']:
        fail(f'root children {[child.tag for child in root]}')
    if text(root, 'HEADER/VERSION') != '1':
        fail('version')
    if text(root, 'HEADER/SIZES/IMAGE_LARGE') != '24, 24' or root.find('HEADER/SIZES/IMAGE_SMALL') is not None:
        fail('sizes: only the changed size is written')

    bar = root.find('RIBBON_BAR')
    if text(bar, 'ELEMENT_NAME') != 'RibbonBar' or text(bar, 'ENABLE_KEYS') != 'FALSE':
        fail('ribbon bar header values')
    if bar.find('ENABLE_TOOLTIPS') is not None:
        fail('a TRUE flag was written')
    if text(bar, 'BUTTON_MAIN/ELEMENT_NAME') != 'Button_Main' or text(bar, 'BUTTON_MAIN/ID/VALUE') != '57600':
        fail('main button')
    items = bar.findall('QAT_ELEMENTS/ITEMS/ITEM')
    if [text(i, 'ID/VALUE') for i in items] != ['1000', '1001', '1002']:
        fail('quick access items')
    if [i.find('VISIBLE') is not None and i.find('VISIBLE').text for i in items] != [False, 'FALSE', False]:
        fail('quick access visibility')
    if text(bar, 'QAT_ELEMENTS/QAT_TOP') != 'FALSE':
        fail('quick access position')
    for tab in bar.findall('TAB_ELEMENTS/ELEMENTS/ELEMENT'):
        check_element(tab)

    categories = bar.findall('CATEGORIES/CATEGORY')
    if len(categories) != 2:
        fail(f'{len(categories)} categories')
    if text(categories[0], 'NAME') != 'Gr\u00f6\u00dfe':
        fail('UTF-8 category name: ' + repr(text(categories[0], 'NAME')))
    kinds = set()
    texts = []
    for category in categories:
        if text(category, 'ELEMENT_NAME') != 'Category':
            fail('category type')
        panels = category.findall('PANELS/PANEL')
        if len(panels) != 2:
            fail('panels per category')
        for panel in panels:
            if text(panel, 'ELEMENT_NAME') != 'Panel':
                fail('panel type')
            for element in panel.findall('ELEMENTS/ELEMENT'):
                kinds.add(check_element(element))
                if element.find('TEXT') is not None:
                    texts.append(element.find('TEXT').text)
        for element in category.findall('ELEMENTS/ELEMENT'):
            check_element(element)
    expected_kinds = {'Button', 'Edit', 'Button_Palette', 'Button_Undo', 'Label', 'Separator', 'Group'}
    if kinds != expected_kinds:
        fail(f'element kinds {sorted(kinds)}')
    if 'Item 1001 & <more>' not in texts:
        fail(f'escaped text did not decode: {texts[:3]}')
    if 'Label\twith tab' not in texts:
        fail('the escaped tab did not decode')
    tips = [t.text for t in bar.iter('TOOLTIP')]
    if 'Tip "quoted"' not in tips:
        fail('quoted tooltip')
    launch = categories[0].find('PANELS/PANEL/BUTTON_LAUNCH')
    if launch is None or text(launch, 'ELEMENT_NAME') != 'Button_Launch':
        fail('launch button block')

    contexts = bar.findall('CONTEXTS/CONTEXT')
    if len(contexts) != 1 or text(contexts[0], 'ID/NAME') != 'ID_CONTEXT_TABLE' or text(contexts[0], 'COLOR') != '3':
        fail('context')

    status = root.find('STATUS_BAR')
    if text(status, 'ELEMENT_NAME') != 'StatusBar':
        fail('status bar type')
    main_list = status.findall('ELEMENTS/ELEMENT')
    if [text(e, 'ELEMENT_NAME') for e in main_list] != ['Button', 'Separator']:
        fail('status bar elements')
    extended = status.findall('ELEMENTS_EXTENDED/ELEMENT')
    if len(extended) != 1 or text(extended[0], 'LABEL') != 'View & <zoom>' or text(extended[0], 'VISIBLE') != 'FALSE':
        fail('extended status element')
    print('ribbon description XML read by xml.etree: OK')


if __name__ == '__main__':
    main()
